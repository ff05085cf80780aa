// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32.h"
#include "platform/window_frame.h"

namespace orvik::platform {

// The window's own rectangles, not a sum of system metrics: they hold for every style, theme
// and DPI, and Qt's frame margins leave out what Windows 10 counts as invisible border.
std::optional<int> nativeFrameWidth(std::uintptr_t handle) {
    const auto window = reinterpret_cast<HWND>(handle);
    RECT outer{}, client{};
    if (window == nullptr || !IsWindow(window) || !GetWindowRect(window, &outer) ||
        !GetClientRect(window, &client))
        return std::nullopt;
    return (outer.right - outer.left) - (client.right - client.left);
}

}  // namespace orvik::platform
