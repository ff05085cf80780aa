// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale.h"
#include "platform/win32.h"

namespace orvik::platform {

std::string decimalSeparator() {
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    if (length <= 1)
        return ".";
    return win32::toUtf8(std::wstring_view(separator, static_cast<std::size_t>(length - 1)));
}

std::vector<std::string> userLanguages() {
    const auto named = languagesNamed([](const char* name) {
        const std::wstring wide = win32::toWide(name);
        wchar_t value[256];
        const DWORD length = GetEnvironmentVariableW(wide.c_str(), value, 256);
        // A value longer than any locale's name names none.
        return length == 0 || length >= 256 ? std::string() : win32::toUtf8({value, length});
    });
    if (named)
        return *named;
    ULONG count = 0, size = 0;
    std::vector<std::string> languages;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return languages;
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
        return languages;
    // Names, each ended by a NUL, and a NUL after the last.
    for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::size_t end = names.find(L'\0', at);
        languages.push_back(win32::toUtf8(std::wstring_view(names).substr(at, end - at)));
        at = end + 1;
    }
    return languages;
}

}  // namespace orvik::platform
