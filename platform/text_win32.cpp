// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"
#include "platform/win32.h"

namespace orvik::platform {

// wchar_t is UTF-16 on Windows, so the two string types share their code units.
std::string narrowFromUtf16(std::u16string_view text) {
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::u16string utf16FromNarrow(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<wchar_t*>(wide.data()),
                        length);
    return wide;
}

std::string narrowFromUtf8(std::string_view text) {
    const std::wstring wide = win32::toWide(text);
    return narrowFromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::string utf8FromNarrow(std::string_view text) {
    const std::u16string wide = utf16FromNarrow(text);
    return win32::toUtf8(
        std::wstring_view(reinterpret_cast<const wchar_t*>(wide.data()), wide.size()));
}

}  // namespace orvik::platform
