// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

namespace orvik::platform {

std::optional<int> nativeFrameWidth(std::uintptr_t) {
    return std::nullopt;
}

}  // namespace orvik::platform
