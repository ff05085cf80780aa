// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale.h"

#include <clocale>

namespace orvik::platform {

std::string decimalSeparator() {
    // The process otherwise keeps the "C" locale, so that nothing else changes with it.
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "") != nullptr)
        separator = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator.empty() ? "." : separator;
}

}  // namespace orvik::platform
