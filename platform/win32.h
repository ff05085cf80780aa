// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// <windows.h> without the min and max macros and the rarely used parts, and what the Windows
// files of this folder share. Inside the program text is UTF-8; at the system it is UTF-16.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace orvik::platform::win32 {

// Invalid UTF-8 or UTF-16 becomes U+FFFD, as the system's own conversions do.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// UTF-8 text in the bytes of `codePage` (unchanged for UTF-8 and for a code page the system
// does not know). A character the code page lacks becomes a plain one that reads the same (the
// quotes « » “ ” ", the dashes -, … ...), or '?' when there is none; the system's own closest
// match ("best fit") is never taken, as it may read otherwise.
std::string toCodePage(std::string_view utf8, UINT codePage);

// Owns a handle from CreateFileW; closes it when it goes.
class Handle {
  public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(Handle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = INVALID_HANDLE_VALUE;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // false when the system reports a failure (a delayed write error, for example).
    bool close();

  private:
    HANDLE handle_;
};

}  // namespace orvik::platform::win32
