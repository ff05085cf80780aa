// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/win32.h"
#endif

namespace orvik::platform {
namespace {

TEST(NativeFrameWidth, IsNothingForAWindowTheSystemDoesNotKnow) {
    EXPECT_EQ(nativeFrameWidth(0), std::nullopt);
    EXPECT_FALSE(addSystemMenuEntry(0, 0x0110, "О программе…"));
    EXPECT_EQ(systemMenuCommand(nullptr), std::nullopt);
}

#ifdef _WIN32
// Each border style's frame, as the system lays it around a client area of a given width.
TEST(NativeFrameWidth, IsWhatTheSystemsBorderAddsToTheClient) {
    for (const DWORD style : {DWORD(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
                              DWORD(WS_OVERLAPPEDWINDOW)}) {
        SCOPED_TRACE(style);
        RECT wanted{0, 0, 300, 200};
        ASSERT_TRUE(AdjustWindowRectEx(&wanted, style, FALSE, 0));
        const HWND window =
            CreateWindowExW(0, L"STATIC", L"frame", style, 0, 0, wanted.right - wanted.left,
                            wanted.bottom - wanted.top, nullptr, nullptr, nullptr, nullptr);
        if (window == nullptr)
            GTEST_SKIP() << "no window could be made: Wine without a display has none to make";
        const auto frame = nativeFrameWidth(reinterpret_cast<std::uintptr_t>(window));
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(*frame, (wanted.right - wanted.left) - 300);
        EXPECT_GT(*frame, 0);
        DestroyWindow(window);
        EXPECT_EQ(nativeFrameWidth(reinterpret_cast<std::uintptr_t>(window)), std::nullopt);
    }
}

// The command comes without the four low bits the system keeps for itself; nothing else is one.
TEST(SystemMenuCommand, IsTheEntryAWmSysCommandChose) {
    MSG chosen{};
    chosen.message = WM_SYSCOMMAND;
    chosen.wParam = 0x0110 | 0x3;
    EXPECT_EQ(systemMenuCommand(&chosen), 0x0110u);
    MSG other = chosen;
    other.message = WM_COMMAND;
    EXPECT_EQ(systemMenuCommand(&other), std::nullopt);
}

// The entry stands last in the window's own system menu, after a separator, by its Russian name.
TEST(SystemMenuCommand, TheEntryIsAddedToTheWindowsMenu) {
    const HWND window =
        CreateWindowExW(0, L"STATIC", L"menu", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 200,
                        100, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        GTEST_SKIP() << "no window could be made: Wine without a display has none to make";
    ASSERT_TRUE(
        addSystemMenuEntry(reinterpret_cast<std::uintptr_t>(window), 0x0110, "О программе…"));
    const HMENU menu = GetSystemMenu(window, FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    wchar_t text[64] = {};
    EXPECT_GT(GetMenuStringW(menu, 0x0110, text, 64, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, L"О программе…");
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 0x0110u);
    DestroyWindow(window);
}
#endif

}  // namespace
}  // namespace orvik::platform
