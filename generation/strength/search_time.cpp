// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/search_time.h"

#include <cmath>
#include <iterator>

#include "base/said.h"

namespace orvik::generation {
namespace {

struct Unit {
    double seconds;
    base::SaidCounted count;
};

// Julian years, as astronomers count them.
constexpr Unit kUnits[] = {
    {1, base::saidCounted("{} секунда", "{} секунд")},
    {60, base::saidCounted("{} минута", "{} минут")},
    {3600, base::saidCounted("{} час", "{} часов")},
    {86400, base::saidCounted("{} день", "{} дней")},
    {365.25 * 86400, base::saidCounted("{} год", "{} лет")},
};
constexpr double kMillionYears = 1e6 * 365.25 * 86400;

namespace says {
constexpr base::Said kInstantly = base::said("мгновенно");
constexpr base::Said kPastAMillionYears = base::said("больше миллиона лет");
constexpr base::SaidCounted kBits = base::saidCounted("{} бит", "{} бит");
}  // namespace says

}  // namespace

std::string searchTime(double log2Guesses) {
    // In the log domain, since the guesses overflow a double long before 999 symbols.
    const double log2Seconds = log2Guesses - std::log2(kGuessesPerSecond);
    if (log2Seconds < 0)
        return std::string(base::text(says::kInstantly));
    if (log2Seconds > std::log2(kMillionYears))
        return std::string(base::text(says::kPastAMillionYears));
    const double seconds = std::exp2(log2Seconds);
    std::size_t unit = 0;
    while (unit + 1 < std::size(kUnits) && seconds >= kUnits[unit + 1].seconds)
        ++unit;
    // Counted down, but for the last bits of rounding, which would take 5 seconds for 4.99999.
    const double units = seconds / kUnits[unit].seconds;
    const auto count = static_cast<std::uint64_t>(std::floor(units * (1 + 1e-12)));
    return base::counted(kUnits[unit].count, count);
}

std::string bitsText(std::int64_t bits) {
    return base::counted(says::kBits, static_cast<std::uint64_t>(bits));
}

}  // namespace orvik::generation
