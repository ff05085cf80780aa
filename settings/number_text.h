// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/rounding.h"

// Numbers as the settings fields hold them: texts in the user's locale, rounded half to even.
// Texts are UTF-8; the locale's decimal separator is passed in, since it may be more than a byte.
namespace orvik::settings {

// A number text: blanks around, one sign, digits with at most one `decimalSeparator`, an
// exponent (e or E, an optional sign, digits), or the hexadecimal form &H followed by hex digits.
// The empty text, a lone sign, a lone separator and anything else give nullopt, as does a value
// too large for a double.
std::optional<double> parseNumber(std::string_view text, std::string_view decimalSeparator);

// Rounded half to even; nullopt when the result lies outside the type (or for NaN).
template <typename Int>
std::optional<Int> roundInto(double value) {
    if (std::isnan(value))
        return std::nullopt;
    const double rounded = base::roundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}
inline std::optional<std::uint8_t> toUInt8(double value) {
    return roundInto<std::uint8_t>(value);
}
inline std::optional<std::int32_t> toInt32(double value) {
    return roundInto<std::int32_t>(value);
}

std::optional<std::int16_t> narrowToInt16(std::int32_t value);
std::optional<std::uint8_t> narrowToUInt8(std::int32_t value);

// A number text converted and rounded; nullopt when it is not a number text or out of range.
std::optional<std::int32_t> textToInt32(std::string_view text, std::string_view decimalSeparator);
std::optional<std::uint8_t> textToUInt8(std::string_view text, std::string_view decimalSeparator);

// A check box's value from a text: the 0, 1 or 2 that a number text rounds to; nullopt for
// anything else, which is no value a box can show.
std::optional<std::int16_t> checkBoxValue(std::string_view text, std::string_view decimalSeparator);

// The value made non-negative and written in plain decimal: at most 15 significant digits, no
// sign, no leading zeros (a single 0 before the separator below 1), no trailing zeros after it,
// no separator for a whole number. Whole numbers below 10^15 come out in full digits.
std::string shortForm(double value, std::string_view decimalSeparator);

}  // namespace orvik::settings
