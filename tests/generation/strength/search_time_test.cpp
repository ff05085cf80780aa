// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/search_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/in_language.h"

namespace orvik::generation {
namespace {

// The guesses that take `seconds` at 10^10 a second.
double guessesFor(double seconds) {
    // The result is a base-2 logarithm, the form searchTime takes: one second is log2(10^10),
    // about 33.22. Seconds must be above zero, since the logarithm of zero is minus infinity. The
    // logarithm is rounded, so rows at an exact unit, such as guessesFor(1), also check that the
    // way back doesn't drop to the unit below.
    return std::log2(seconds * kGuessesPerSecond);
}

constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kYear = 365.25 * kDay;

// Fractions are cut, not rounded: 59.6 seconds give 59, and 34.5 years give 34. The last two
// digits choose the Russian form before the last one does, so 21 takes the singular but 11 and 111
// don't.
TEST(SearchTime, SaysTheTimeInItsLargestWholeUnitCountedDownWithItsPluralForm) {
    struct Case {
        const char* what;
        // Zero here means a single guess, 2^0 = 1, which takes far less than a second.
        double log2Guesses;
        const char* text;
    };
    // Exactly a million years is still written as a number; only more than that becomes words. In
    // the last row 2^6380.6 is beyond the largest double, just under 2^1024, so no finite count of
    // guesses can stand behind the answer.
    const Case cases[] = {
        {"nothing to guess", 0.0, "мгновенно"},
        {"just below a second", guessesFor(0.99), "мгновенно"},
        {"one second", guessesFor(1), "1 секунда"},
        {"2 seconds", guessesFor(2), "2 секунды"},
        {"5 seconds", guessesFor(5), "5 секунд"},
        {"11 seconds", guessesFor(11), "11 секунд"},
        {"21 seconds", guessesFor(21), "21 секунда"},
        {"59.6 seconds are not yet a minute", guessesFor(59.6), "59 секунд"},
        {"3 minutes", guessesFor(3 * kMinute), "3 минуты"},
        {"12 minutes", guessesFor(12 * kMinute), "12 минут"},
        {"1 hour", guessesFor(kHour), "1 час"},
        {"22 hours", guessesFor(22 * kHour), "22 часа"},
        {"23.7 hours are not yet a day", guessesFor(23.7 * kHour), "23 часа"},
        {"4 days", guessesFor(4 * kDay), "4 дня"},
        {"111 days", guessesFor(111 * kDay), "111 дней"},
        {"1 year", guessesFor(kYear), "1 год"},
        {"34 years", guessesFor(34.5 * kYear), "34 года"},
        {"111 years", guessesFor(111 * kYear), "111 лет"},
        {"thousands set apart from five digits on", guessesFor(12345 * kYear), "12\u00a0345 лет"},
        {"a million years", guessesFor(1e6 * kYear), "1\u00a0000\u00a0000 лет"},
        {"past a million years", guessesFor(1.01e6 * kYear), "больше миллиона лет"},
        {"999 symbols of 84", 6380.6, "больше миллиона лет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(searchTime(c.log2Guesses), c.text);
    }
}

// The word for the bits agrees with their number, as the units' words do.
TEST(SearchTime, BitsTakeTheirPluralForm) {
    // The form changes only for 2 to 4, so 12, 14 and 112 are the telling rows against 2, 4 and
    // 122.
    const std::pair<int, const char*> cases[] = {
        {0, "0 бит"},        {1, "1 бит"},       {2, "2 бита"},    {4, "4 бита"},
        {5, "5 бит"},        {12, "12 бит"},     {14, "14 бит"},   {21, "21 бит"},
        {22, "22 бита"},     {111, "111 бит"},   {112, "112 бит"}, {122, "122 бита"},
        {1003, "1003 бита"}, {6381, "6381 бит"},
    };
    for (const auto& [bits, text] : cases)
        EXPECT_EQ(bitsText(bits), text) << bits;
}

// In English, from its catalogue: two forms, and thousands apart by commas.
TEST(SearchTime, SaysTheTimeAndTheBitsInEnglishToo) {
    // It needs a name to live until the test ends; an unnamed temporary would be destroyed before
    // the first check.
    const testing::InLanguage english("en");
    const struct {
        double log2Guesses;
        const char* text;
    } times[] = {
        {guessesFor(0.5), "instantly"},
        {guessesFor(1), "1 second"},
        {guessesFor(59.6), "59 seconds"},
        {guessesFor(3 * kMinute), "3 minutes"},
        {guessesFor(kHour), "1 hour"},
        {guessesFor(21 * kHour), "21 hours"},
        {guessesFor(3 * kDay), "3 days"},
        {guessesFor(kYear), "1 year"},
        {guessesFor(34.5 * kYear), "34 years"},
        {guessesFor(12345 * kYear), "12,345 years"},
        {guessesFor(1e6 * kYear), "1,000,000 years"},
        {6380.6, "over a million years"},
    };
    for (const auto& [log2Guesses, text] : times)
        EXPECT_EQ(searchTime(log2Guesses), text);
    // Zero takes the plural, and so does 21, unlike in Russian. Bits get no comma: 6381 stays
    // unbroken.
    const std::pair<int, const char*> bits[] = {
        {0, "0 bits"}, {1, "1 bit"}, {2, "2 bits"}, {21, "21 bits"}, {6381, "6381 bits"}};
    for (const auto& [count, text] : bits)
        EXPECT_EQ(bitsText(count), text) << count;
}

}  // namespace
}  // namespace orvik::generation
