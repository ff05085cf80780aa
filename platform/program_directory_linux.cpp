// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <vector>

#include "platform/files.h"

namespace orvik::platform {

// Linux names the running program in /proc; other systems need a file of their own.
std::string programDirectory() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return ".";
        if (static_cast<std::size_t>(length) < buffer.size())
            return parentOf(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace orvik::platform
