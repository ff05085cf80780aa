// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/strength_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace orvik::window {
namespace {

// The bits whose average search, half of 2^bits guesses at 10^10 a second, takes `seconds`.
double bitsFor(double seconds) {
    return std::log2(seconds * kGuessesPerSecond) + 1;
}

constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kYear = 365.25 * kDay;

struct ReadoutCase {
    const char* what;
    std::optional<double> bits;
    const char* text;
};

TEST(StrengthReadout, GivesTheBitsAndTheSearchTimeInRussianWithItsPluralForms) {
    const ReadoutCase cases[] = {
        {"no password", std::nullopt, "Стойкость: —"},
        {"the design-time values", 24.98, "Стойкость: 25 бит\nподбор: мгновенно"},
        {"nothing to guess", 0.0, "Стойкость: 0 бит\nподбор: мгновенно"},
        {"just below a second", bitsFor(0.99), "Стойкость: 34 бита\nподбор: мгновенно"},
        {"one second", bitsFor(1), "Стойкость: 34 бита\nподбор: 1 секунда"},
        {"2 seconds", bitsFor(2), "Стойкость: 35 бит\nподбор: 2 секунды"},
        {"5 seconds", bitsFor(5), "Стойкость: 37 бит\nподбор: 5 секунд"},
        {"11 seconds", bitsFor(11), "Стойкость: 38 бит\nподбор: 11 секунд"},
        {"21 seconds", bitsFor(21), "Стойкость: 39 бит\nподбор: 21 секунда"},
        {"59.6 seconds round to a minute", bitsFor(59.6), "Стойкость: 40 бит\nподбор: 1 минута"},
        {"3 minutes", bitsFor(3 * kMinute), "Стойкость: 42 бита\nподбор: 3 минуты"},
        {"12 minutes", bitsFor(12 * kMinute), "Стойкость: 44 бита\nподбор: 12 минут"},
        {"1 hour", bitsFor(kHour), "Стойкость: 46 бит\nподбор: 1 час"},
        {"22 hours", bitsFor(22 * kHour), "Стойкость: 50 бит\nподбор: 22 часа"},
        {"23.7 hours round to a day", bitsFor(23.7 * kHour), "Стойкость: 51 бит\nподбор: 1 день"},
        {"4 days", bitsFor(4 * kDay), "Стойкость: 53 бита\nподбор: 4 дня"},
        {"111 days", bitsFor(111 * kDay), "Стойкость: 57 бит\nподбор: 111 дней"},
        {"1 year", bitsFor(kYear), "Стойкость: 59 бит\nподбор: 1 год"},
        {"34 years", bitsFor(34 * kYear), "Стойкость: 64 бита\nподбор: 34 года"},
        {"111 years", bitsFor(111 * kYear), "Стойкость: 66 бит\nподбор: 111 лет"},
        {"thousands set apart from five digits on", bitsFor(12345 * kYear),
         "Стойкость: 73 бита\nподбор: 12\u00a0345 лет"},
        {"a million years", bitsFor(1e6 * kYear),
         "Стойкость: 79 бит\nподбор: 1\u00a0000\u00a0000 лет"},
        {"past a million years", bitsFor(1.01e6 * kYear),
         "Стойкость: 79 бит\nподбор: больше миллиона лет"},
        {"999 symbols of 84", 6380.6, "Стойкость: 6381 бит\nподбор: больше миллиона лет"},
        // The word for the bits agrees with their rounded number, as the units' words do.
        {"1 bit", 1.0, "Стойкость: 1 бит\nподбор: мгновенно"},
        {"2 bits", 2.0, "Стойкость: 2 бита\nподбор: мгновенно"},
        {"4 bits", 4.0, "Стойкость: 4 бита\nподбор: мгновенно"},
        {"5 bits", 5.0, "Стойкость: 5 бит\nподбор: мгновенно"},
        {"11 to 14 take the third form", 12.0, "Стойкость: 12 бит\nподбор: мгновенно"},
        {"14 bits", 14.0, "Стойкость: 14 бит\nподбор: мгновенно"},
        {"21 bits", 21.0, "Стойкость: 21 бит\nподбор: мгновенно"},
        {"21.6 bits round to 22", 21.6, "Стойкость: 22 бита\nподбор: мгновенно"},
        {"111 bits", 111.0, "Стойкость: 111 бит\nподбор: больше миллиона лет"},
        {"112 bits", 112.0, "Стойкость: 112 бит\nподбор: больше миллиона лет"},
        {"122 bits", 122.0, "Стойкость: 122 бита\nподбор: больше миллиона лет"},
        {"thousands of bits", 1003.0, "Стойкость: 1003 бита\nподбор: больше миллиона лет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(strengthReadout(c.bits), c.text);
    }
}

}  // namespace
}  // namespace orvik::window
