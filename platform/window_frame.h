// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvik::platform {

// How many device pixels the system's border and title add to the width of the native window
// `handle` (an HWND on Windows), read off the live window; nullopt where the system does not
// say, as on X11 and Wayland, whose window manager draws the frame, or for no such window.
std::optional<int> nativeFrameWidth(std::uintptr_t handle);

// Adds an entry `text` (UTF-8), after a separator, to the system menu of the native window
// `handle`: the menu of its icon, Alt+Space, on Windows. `command` is below 0xF000 with its low
// four bits clear, as the system keeps its own. False where there is no such menu to add to.
bool addSystemMenuEntry(std::uintptr_t handle, unsigned command, std::string_view text);

// The command of the system-menu entry that the native `message` (a MSG on Windows) chose;
// nullopt for any other message, and always on X11 and Wayland.
std::optional<unsigned> systemMenuCommand(const void* message);

}  // namespace orvik::platform
