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
#endif

}  // namespace
}  // namespace orvik::platform
