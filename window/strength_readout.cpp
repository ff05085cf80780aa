// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/strength_readout.h"

#include <cmath>
#include <cstdint>

namespace orvik::window {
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

std::string searchTime(double bits) {
    // Half of 2^bits guesses: in the log domain, since 2^bits overflows long before 999 symbols.
    const double log2Seconds = bits - 1 - std::log2(kGuessesPerSecond);
    if (log2Seconds < 0)
        return "мгновенно";
    if (log2Seconds > std::log2(kMillionYears))
        return "больше миллиона лет";
    const double seconds = std::exp2(log2Seconds);
    std::size_t unit = 0;
    while (unit + 1 < std::size(kUnits) && seconds >= kUnits[unit + 1].seconds)
        ++unit;
    auto count = static_cast<std::int64_t>(std::llround(seconds / kUnits[unit].seconds));
    // 59.6 seconds round to a minute, not to 60 seconds.
    if (unit + 1 < std::size(kUnits) && count * kUnits[unit].seconds >= kUnits[unit + 1].seconds) {
        ++unit;
        count = std::llround(seconds / kUnits[unit].seconds);
    }
    return counted(count, kUnits[unit].forms);
}

}  // namespace

std::string strengthReadout(std::optional<double> bits) {
    if (!bits)
        return "Стойкость: —";
    return "Стойкость: " + counted(std::llround(*bits), kBits) + "\nподбор: " + searchTime(*bits);
}

std::string strengthExplanation() {
    return "Стойкость — энтропия в битах того распределения, из которого генератор берёт пароли "
           "при этих настройках: столько бит случайности в каждом пароле, а не оценка по "
           "символам. Подбор — среднее время, за которое перебор при 10 миллиардах попыток в "
           "секунду (атака на украденный хеш) пройдёт половину всех возможных паролей.";
}

}  // namespace orvik::window
