// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/recipe/length_rule.h"

#include <gtest/gtest.h>

namespace orvik::generation {
namespace {

// Feeds texts to settleLengthText and compares the text it leaves and its refused flag with a
// table, then repeats a few with other decimal separators. An accepted text may still change: it
// loses a sign or leading zeros, is raised to 1 or is cut to three characters.
struct Case {
    const char* set;
    const char* settled;
    // Needed beside the text, because 6 is also what the accepted entry "6" settles to.
    bool refused;
};

// Texts set into a three-character field by the program itself, as a settings file does.
TEST(SettleLengthText, LeavesANumberFrom1To999OrRefusesAndTakes6) {
    const Case cases[] = {
        {"6", "6", false},      {"", "1", false},     {"0", "1", false},     {"-0", "1", false},
        {".5", "1", false},     {".6", "0.6", false}, {"-5", "5", false},    {"-.6", "0.6", false},
        {"abc", "6", true},     {"-", "6", true},     {".", "6", true},      {"007", "7", false},
        {" 5", "5", false},     {"7.", "7", false},   {"1.5", "1.5", false}, {"1e2", "100", false},
        {"1e3", "100", false},  {".51", "1", false},  {"&H10", "1", false},  {"999", "999", false},
        {"1234", "123", false}, {"3e9", "6", true},   {"12x", "6", true},    {"x12", "6", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const LengthRuleOutcome outcome = settleLengthText(c.set, ".");
        EXPECT_EQ(outcome.text, c.settled);
        EXPECT_EQ(outcome.refused, c.refused);
    }
}

TEST(SettleLengthText, UsesTheGivenSeparatorAndCountsCharactersNotBytes) {
    EXPECT_EQ(settleLengthText("1,5", ",").text, "1,5");
    EXPECT_EQ(settleLengthText("1.5", ",").text, "6");
    // A separator of two bytes still leaves three characters.
    const std::string arabic = "\xD9\xAB";
    // Four characters in five bytes come in, three characters in four bytes stay: a cut by bytes
    // would lose the 2.
    EXPECT_EQ(settleLengthText("1" + arabic + "25", arabic).text, "1" + arabic + "2");
}

}  // namespace
}  // namespace orvik::generation
