// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"
#include "platform/win32.h"
#include "platform/wipe.h"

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

// The texts are passwords too (the journal's export): the UTF-16 on the way is zeroed.
std::string narrowFromUtf8(std::string_view text) {
    std::wstring wide = win32::toWide(text);
    std::string narrow = narrowFromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
    wipe(wide.data(), wide.size() * sizeof(wchar_t));
    return narrow;
}

std::string_view textLineEnd() {
    return "\r\n";
}

std::string_view narrowPrefix(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (; at < text.size() && characters > 0; --characters)
        at += IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
    return text.substr(0, at);
}

std::string utf8FromNarrow(std::string_view text) {
    std::u16string wide = utf16FromNarrow(text);
    std::string utf8 = win32::toUtf8(
        std::wstring_view(reinterpret_cast<const wchar_t*>(wide.data()), wide.size()));
    wipe(wide.data(), wide.size() * sizeof(char16_t));
    return utf8;
}

}  // namespace orvik::platform
