// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/search_time.h"

#include <cmath>
#include <iterator>

namespace orvik::generation {
namespace {

// A word's forms after 1, 2 to 4, and 5 to 20 (and 0): минута, минуты, минут.
using Forms = const char* [3];

struct Unit {
    double seconds;
    Forms forms;
};

// Julian years, as astronomers count them.
constexpr Unit kUnits[] = {
    {1, {"секунда", "секунды", "секунд"}},    {60, {"минута", "минуты", "минут"}},
    {3600, {"час", "часа", "часов"}},         {86400, {"день", "дня", "дней"}},
    {365.25 * 86400, {"год", "года", "лет"}},
};
constexpr double kMillionYears = 1e6 * 365.25 * 86400;
constexpr Forms kBits = {"бит", "бита", "бит"};

const char* pluralOf(const Forms& forms, std::int64_t count) {
    const std::int64_t tens = count % 100, ones = count % 10;
    if (ones == 1 && tens != 11)
        return forms[0];
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return forms[1];
    return forms[2];
}

// Thousands set apart by a no-break space from five digits on, as Russian writes numbers.
std::string digits(std::int64_t count) {
    std::string text = std::to_string(count);
    if (text.size() < 5)
        return text;
    for (std::size_t at = text.size(); at > 3; at -= 3)
        text.insert(at - 3, "\u00A0");
    return text;
}

// The count and its word: "21 день", "22 бита".
std::string counted(std::int64_t count, const Forms& forms) {
    return digits(count) + " " + pluralOf(forms, count);
}

}  // namespace

std::string searchTime(double log2Guesses) {
    // In the log domain, since the guesses overflow a double long before 999 symbols.
    const double log2Seconds = log2Guesses - std::log2(kGuessesPerSecond);
    if (log2Seconds < 0)
        return "мгновенно";
    if (log2Seconds > std::log2(kMillionYears))
        return "больше миллиона лет";
    const double seconds = std::exp2(log2Seconds);
    std::size_t unit = 0;
    while (unit + 1 < std::size(kUnits) && seconds >= kUnits[unit + 1].seconds)
        ++unit;
    // Counted down, but for the last bits of rounding, which would take 5 seconds for 4.99999.
    const double units = seconds / kUnits[unit].seconds;
    const auto count = static_cast<std::int64_t>(std::floor(units * (1 + 1e-12)));
    return counted(count, kUnits[unit].forms);
}

std::string bitsText(std::int64_t bits) {
    return counted(bits, kBits);
}

}  // namespace orvik::generation
