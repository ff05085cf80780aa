// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace orvik::platform {

// How many device pixels the system's border and title add to the width of the native window
// `handle` (an HWND on Windows), read off the live window; nullopt where the system does not
// say, as on X11 and Wayland, whose window manager draws the frame, or for no such window.
std::optional<int> nativeFrameWidth(std::uintptr_t handle);

}  // namespace orvik::platform
