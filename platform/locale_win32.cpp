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

}  // namespace orvik::platform
