// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orvik::platform {

// The decimal separator of the user's locale for numbers (LC_ALL, LC_NUMERIC, LANG), UTF-8;
// "." when that locale is not installed.
std::string decimalSeparator();

}  // namespace orvik::platform
