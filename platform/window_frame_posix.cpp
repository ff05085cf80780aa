// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

namespace orvik::platform {

std::optional<int> nativeFrameWidth(std::uintptr_t) {
    return std::nullopt;
}

bool addSystemMenuEntry(std::uintptr_t, unsigned, std::string_view) {
    return false;
}

std::optional<unsigned> systemMenuCommand(const void*) {
    return std::nullopt;
}

}  // namespace orvik::platform
