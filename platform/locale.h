// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvik::platform {

// The decimal separator of the user's locale for numbers (LC_ALL, LC_NUMERIC, LANG), UTF-8;
// "." when that locale is not installed.
std::string decimalSeparator();

// The languages the user reads, most wanted first, as the system names them ("en_US.UTF-8",
// "de", "en-US"), as the desktop's other programs take them. Where a variable names the
// locale of messages (languagesNamed()), the variables' list: that is Linux's way, and on
// Windows what the programs built with gettext do there. Else, on Windows, the user's
// interface languages; on Linux nothing. Empty stands for no language at all: the C locale.
std::vector<std::string> userLanguages();

// What the variables say, as gettext reads them: the first set of LC_ALL, LC_MESSAGES and LANG
// names the locale of messages, and LANGUAGE, a list between colons, comes before it; in the C
// or POSIX locale (C.UTF-8 too) there is no language, and LANGUAGE is not read. Nothing where
// none of the three is set; an empty variable is not set. `variable` gives a variable's value,
// empty where it is not set.
std::optional<std::vector<std::string>> languagesNamed(
    const std::function<std::string(const char* name)>& variable);

}  // namespace orvik::platform
