#include "platform/locale.h"

#ifdef _WIN32
#include "platform/win32.h"
#else
#include <clocale>
#endif

namespace orvik::platform {

#ifdef _WIN32

std::string decimalSeparator() {
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    if (length <= 1)
        return ".";
    char utf8[32] = {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, separator, length - 1, utf8, sizeof utf8, nullptr, nullptr);
    return size > 0 ? std::string(utf8, static_cast<std::size_t>(size)) : ".";
}

#else

std::string decimalSeparator() {
    // The process otherwise keeps the "C" locale, so that nothing else changes with it.
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "") != nullptr)
        separator = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator.empty() ? "." : separator;
}

#endif

}  // namespace orvik::platform
