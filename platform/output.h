// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/wipe.h"

namespace orvik::platform {

// Standard output, written in large blocks, as text: UTF-8 in, and on Windows UTF-16 to a
// console, and to a file or pipe CR LF line ends in the code page a console program's output is
// read in (the console's, else the OEM code page). The bytes may be secrets: what the buffer has
// held is wiped when the writer goes, and each block written is overwritten by the next, so a
// wipe after every block would be a pass over the buffer that keeps nothing from anyone. A
// reader that has gone away (a closed pipe) is not an error; the writer simply stops.
class StandardOutput {
  public:
    enum class State { Open, ReaderGone, Failed };
    static constexpr std::size_t kBufferBytes = 64 * 1024;

    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Buffers the bytes, writing a block when the buffer is full. Ignored unless Open.
    void write(std::string_view bytes);
    // Lets `fill(char* place)` write at most `most` bytes straight into the buffer, and buffers
    // as many as it says it wrote; the same as write() with them, without a copy.
    template <typename Fill>
    void writeInPlace(std::size_t most, const Fill& fill);
    // Writes what is buffered; true when everything so far has reached the output.
    bool flush();

    State state() const { return state_; }
    // The system's reason when Failed.
    const std::string& error() const { return error_; }

  private:
    void writeOut(std::string_view bytes);
    // The buffer's bytes that may still hold something.
    void held() {
        if (used_ > held_)
            held_ = used_;
    }

    // The first member, so that what the writer leaves behind is the object's first bytes.
    std::array<char, kBufferBytes> buffer_{};
    std::size_t used_ = 0, held_ = 0;
    State state_ = State::Open;
    std::string error_;
};

template <typename Fill>
void StandardOutput::writeInPlace(std::size_t most, const Fill& fill) {
    if (most > buffer_.size()) {
        std::string bytes(most, '\0');
        bytes.resize(fill(bytes.data()));
        write(bytes);
        platform::wipe(bytes);
        return;
    }
    if (used_ + most > buffer_.size())
        flush();
    char* place = buffer_.data() + used_;
    const std::size_t written = fill(place);
    if (state_ == State::Open)
        used_ += written;
    else
        platform::wipe(place, written);
}

// One line of UTF-8 text and the system's line end on standard error, as standard output
// writes text; failures are ignored, since there is nowhere left to report them.
void writeErrorLine(std::string_view line);

}  // namespace orvik::platform
