// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale.h"

#include <clocale>
#include <cstdlib>

namespace orvik::platform {

std::string decimalSeparator() {
    // The process otherwise keeps the "C" locale, so that nothing else changes with it.
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "") != nullptr)
        separator = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator.empty() ? "." : separator;
}

std::vector<std::string> userLanguages() {
    const auto named = languagesNamed([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    });
    return named.value_or(std::vector<std::string>{});
}

}  // namespace orvik::platform
