// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "platform/output.h"

#include "platform/wipe.h"

namespace orvik::platform {

StandardOutput::~StandardOutput() {
    held();
    platform::wipe(buffer_.data(), held_);
}

void StandardOutput::write(std::string_view bytes) {
    if (state_ != State::Open)
        return;
    if (used_ + bytes.size() > buffer_.size()) {
        if (!flush())
            return;
        if (bytes.size() > buffer_.size()) {
            writeOut(bytes);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

bool StandardOutput::flush() {
    if (state_ == State::Open && used_ > 0)
        writeOut({buffer_.data(), used_});
    held();
    used_ = 0;
    return state_ == State::Open;
}

}  // namespace orvik::platform
