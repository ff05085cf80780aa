// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/strength_readout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "generation/strength/search_time.h"

namespace orvik::window {
namespace {

generation::Figures figures(double bits, double log2Expected, double log2Tenth) {
    return {{bits, bits}, {0, log2Expected, log2Expected, log2Tenth, log2Tenth}};
}

// The guesses that take `seconds` at 10^10 a second.
double guessesFor(double seconds) {
    return std::log2(seconds * generation::kGuessesPerSecond);
}

TEST(StrengthReadout, GivesTheBitsAndEachTimeUnderItsName) {
    struct Case {
        const char* what;
        std::optional<generation::Figures> figures;
        const char* text;
    };
    const Case cases[] = {
        {"no password", std::nullopt, "Стойкость: —"},
        // The entropy is cut to the whole bit, never more than it is.
        {"the design-time values", figures(24.98, 23.64, 19.22),
         "Стойкость: 24 бита\nподбор:\n\u2003мгновенно\nкаждый десятый:\n\u2003мгновенно"},
        // The times are those of G and G10, not of 2^(N - 1).
        {"21.6 bits, hours and minutes",
         figures(21.6, guessesFor(3 * 3600.5), guessesFor(12 * 60.5)),
         "Стойкость: 21 бит\nподбор:\n\u20033 часа\nкаждый десятый:\n\u200312 минут"},
        {"a whole number of bits", figures(25, 24, 20),
         "Стойкость: 25 бит\nподбор:\n\u2003мгновенно\nкаждый десятый:\n\u2003мгновенно"},
        {"the whole character set", figures(127.79, 126.69, 124.35),
         "Стойкость: 127 бит\nподбор:\n\u2003больше миллиона лет\nкаждый десятый:\n"
         "\u2003больше миллиона лет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(strengthReadout(c.figures), c.text);
    }
}

TEST(StrengthReadout, ExplainsItselfInPlainWords) {
    const std::string meaning = strengthExplanation();
    for (const char* word : {"энтропия", "10 миллиардов попыток в секунду", "самых вероятных",
                             "один пароль из десяти"})
        EXPECT_NE(meaning.find(word), std::string::npos) << word;
    for (const char* jargon : {"распределен", "хеш", "хэш"})
        EXPECT_EQ(meaning.find(jargon), std::string::npos) << jargon;
}

}  // namespace
}  // namespace orvik::window
