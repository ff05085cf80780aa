// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/ascii.h"

namespace orvik::settings {
namespace {

using base::isDigit;

int hexDigitValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<double> parseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    double value = 0;
    for (char c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + d;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view takeDigits(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// The decimal form, rewritten as the locale-free text that from_chars reads.
std::optional<double> parseDecimal(std::string_view text, std::string_view separator) {
    std::string plain;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        if (text.front() == '-')
            plain += '-';
        text.remove_prefix(1);
    }
    const std::string_view whole = takeDigits(text);
    std::string_view fraction;
    if (!separator.empty() && text.starts_with(separator)) {
        text.remove_prefix(separator.size());
        fraction = takeDigits(text);
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    plain += whole.empty() ? std::string_view("0") : whole;
    if (!fraction.empty()) {
        plain += '.';
        plain += fraction;
    }
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        plain += 'e';
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            plain += text.front();
            text.remove_prefix(1);
        }
        const std::string_view exponent = takeDigits(text);
        if (exponent.empty())
            return std::nullopt;
        plain += exponent;
    }
    if (!text.empty())
        return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

template <typename Int>
std::optional<Int> narrow(std::int32_t value) {
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        return std::nullopt;
    }
    return static_cast<Int>(value);
}

}  // namespace

std::optional<double> parseNumber(std::string_view text, std::string_view decimalSeparator) {
    text = base::trimmed(text);
    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        return parseHex(text.substr(2));
    }
    return parseDecimal(text, decimalSeparator);
}

std::optional<std::int16_t> narrowToInt16(std::int32_t value) {
    return narrow<std::int16_t>(value);
}
std::optional<std::uint8_t> narrowToUInt8(std::int32_t value) {
    return narrow<std::uint8_t>(value);
}

std::optional<std::int32_t> textToInt32(std::string_view text, std::string_view decimalSeparator) {
    const auto value = parseNumber(text, decimalSeparator);
    return value ? toInt32(*value) : std::nullopt;
}

std::optional<std::uint8_t> textToUInt8(std::string_view text, std::string_view decimalSeparator) {
    const auto value = parseNumber(text, decimalSeparator);
    return value ? toUInt8(*value) : std::nullopt;
}

std::string shortForm(double value, std::string_view decimalSeparator) {
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value))
        return "0";

    // Fifteen significant digits, correctly rounded: d.dddddddddddddde±x.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (isDigit(c))
            digits += c;
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text;
    if (exponent < 0) {
        text.push_back('0');
        text.append(decimalSeparator);
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text.append(digits);
        return text;
    }
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= wholeDigits) {
        digits.append(wholeDigits - digits.size(), '0');
        return digits;
    }
    text = digits.substr(0, wholeDigits);
    text += decimalSeparator;
    text += digits.substr(wholeDigits);
    return text;
}

std::optional<std::int16_t> checkBoxValue(std::string_view text, std::string_view separator) {
    const auto value = textToInt32(text, separator);
    if (!value || *value < 0 || *value > 2)
        return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

}  // namespace orvik::settings
