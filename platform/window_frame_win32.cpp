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

bool addSystemMenuEntry(std::uintptr_t handle, unsigned command, std::string_view text) {
    const auto window = reinterpret_cast<HWND>(handle);
    const HMENU menu =
        window != nullptr && IsWindow(window) ? GetSystemMenu(window, FALSE) : nullptr;
    return menu != nullptr && AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) &&
           AppendMenuW(menu, MF_STRING, command, win32::toWide(text).c_str());
}

std::optional<unsigned> systemMenuCommand(const void* message) {
    const auto* msg = static_cast<const MSG*>(message);
    // The system uses the low four bits of the command for itself.
    if (msg == nullptr || msg->message != WM_SYSCOMMAND)
        return std::nullopt;
    return static_cast<unsigned>(msg->wParam & 0xFFF0);
}

}  // namespace orvik::platform
