// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace orvik::settings {
namespace {

constexpr std::string_view kArabicSeparator = "\xd9\xab";  // U+066B, two bytes in UTF-8

struct ParseCase {
    std::string_view text;
    std::string_view separator;
    std::optional<double> value;
};

TEST(ParseNumber, AcceptsTheNumberTextFormsAndNothingElse) {
    const ParseCase cases[] = {
        {"", ".", std::nullopt},
        {" ", ".", std::nullopt},
        {"-", ".", std::nullopt},
        {"+", ".", std::nullopt},
        {".", ".", std::nullopt},
        {",", ",", std::nullopt},
        {"-.", ".", std::nullopt},
        {"abc", ".", std::nullopt},
        {"12", ".", 12},
        {"007", ".", 7},
        {" 5", ".", 5},
        {"5 ", ".", 5},
        {"\t 7 \t", ".", 7},
        {"-5", ".", -5},
        {"+5", ".", 5},
        {"- 5", ".", std::nullopt},
        {"--5", ".", std::nullopt},
        {"+-5", ".", std::nullopt},
        {"1 2", ".", std::nullopt},
        {"1.5", ".", 1.5},
        {"1,5", ",", 1.5},
        {"1.5", ",", std::nullopt},
        {"1,5", ".", std::nullopt},
        {"1,000", ".", std::nullopt},
        {"1..5", ".", std::nullopt},
        {"1.5.", ".", std::nullopt},
        {".5", ".", 0.5},
        {"-.6", ".", -0.6},
        {"7.", ".", 7},
        {"7,", ",", 7},
        {"1\xd9\xab"
         "5",
         kArabicSeparator, 1.5},
        {"1e2", ".", 100},
        {"1E3", ".", 1000},
        {"1e-2", ".", 0.01},
        {"1e+2", ".", 100},
        {"2.5e1", ".", 25},
        {".5e1", ".", 5},
        {"1e", ".", std::nullopt},
        {"1e+", ".", std::nullopt},
        {"e2", ".", std::nullopt},
        {"1e2.5", ".", std::nullopt},
        {"1e999", ".", std::nullopt},
        {"&H10", ".", 16},
        {"&h1f", ".", 31},
        {"&HFF", ".", 255},
        {" &H1 ", ".", 1},
        {"&H", ".", std::nullopt},
        {"&HG", ".", std::nullopt},
        {"&H1.5", ".", std::nullopt},
        {"-&H1", ".", std::nullopt},
        {"&", ".", std::nullopt},
        {"0x10", ".", std::nullopt},
        {"inf", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"\xd9\xa1", ".", std::nullopt},  // an Arabic-Indic digit one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "text '" << c.text << "' separator '" << c.separator << "'");
        const auto value = parseNumber(c.text, c.separator);
        EXPECT_EQ(value.has_value(), c.value.has_value());
        if (value && c.value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}

struct RoundCase {
    double value;
    std::optional<std::int32_t> int32;
    std::optional<std::uint8_t> uint8;
};

TEST(Rounding, GoesToNearestWithTiesToEvenAndRefusesValuesOutsideTheType) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RoundCase cases[] = {
        {0.0, 0, 0},
        {0.4, 0, 0},
        {0.5, 0, 0},
        {0.6, 1, 1},
        {1.5, 2, 2},
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-0.4, 0, 0},
        {-0.5, 0, 0},
        {-0.6, -1, std::nullopt},
        {-1.5, -2, std::nullopt},
        {-2.5, -2, std::nullopt},
        {254.5, 254, 254},
        {255.4, 255, 255},
        {255.5, 256, std::nullopt},
        {2147483647.4, 2147483647, std::nullopt},
        {2147483647.5, std::nullopt, std::nullopt},
        {-2147483648.5, -2147483648, std::nullopt},
        {-2147483649.0, std::nullopt, std::nullopt},
        {3e9, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        EXPECT_EQ(toInt32(c.value), c.int32);
        EXPECT_EQ(toUInt8(c.value), c.uint8);
    }
}

TEST(Narrowing, KeepsValuesThatFitAndRefusesOthers) {
    EXPECT_EQ(narrowToInt16(32767), std::int16_t{32767});
    EXPECT_EQ(narrowToInt16(-32768), std::int16_t{-32768});
    EXPECT_EQ(narrowToInt16(32768), std::nullopt);
    EXPECT_EQ(narrowToInt16(-32769), std::nullopt);
    EXPECT_EQ(narrowToUInt8(0), std::uint8_t{0});
    EXPECT_EQ(narrowToUInt8(255), std::uint8_t{255});
    EXPECT_EQ(narrowToUInt8(256), std::nullopt);
    EXPECT_EQ(narrowToUInt8(-1), std::nullopt);
}

struct TextCase {
    std::string_view text;
    std::optional<std::int32_t> int32;
    std::optional<std::uint8_t> uint8;
};

TEST(TextConversion, RoundsTheNumberTextHalfToEven) {
    const TextCase cases[] = {
        {"1.5", 2, 2},    {"2.5", 2, 2},     {"0.5", 0, 0},      {".6", 1, 1},
        {"-5", -5, {}},   {"255", 255, 255}, {"255.5", 256, {}}, {"-0.4", 0, 0},
        {"&H10", 16, 16}, {"3e9", {}, {}},   {"abc", {}, {}},    {"", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToInt32(c.text, "."), c.int32);
        EXPECT_EQ(textToUInt8(c.text, "."), c.uint8);
    }
}

TEST(CheckBoxValue, TakesOnlyTheValuesABoxCanShow) {
    const std::pair<std::string_view, std::optional<std::int16_t>> cases[] = {
        {"0", 0},  {"1", 1},   {"2", 2}, {" 1 ", 1},  {"1.4", 1},  {"2.5", 2},
        {"3", {}}, {"-1", {}}, {"", {}}, {"yes", {}}, {"3e9", {}},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(checkBoxValue(text, "."), value);
    }
}

struct ShortFormCase {
    double value;
    std::string_view separator;
    std::string_view text;
};

TEST(ShortForm, WritesThePlainDecimalWithoutSignOrSpareZeros) {
    const ShortFormCase cases[] = {
        {0.0, ".", "0"},
        {-0.0, ".", "0"},
        {5, ".", "5"},
        {-5, ".", "5"},
        {7, ".", "7"},
        {0.6, ".", "0.6"},
        {-0.6, ".", "0.6"},
        {0.51, ".", "0.51"},
        {1.5, ".", "1.5"},
        {2.5, ",", "2,5"},
        {1.25, kArabicSeparator,
         "1\xd9\xab"
         "25"},
        {100, ".", "100"},
        {1000, ".", "1000"},
        {1e14, ".", "100000000000000"},
        {999999999999999, ".", "999999999999999"},
        {1e15, ".", "1000000000000000"},
        {1e20, ".", "100000000000000000000"},
        {0.1 + 0.2, ".", "0.3"},
        {1.0 / 3.0, ".", "0.333333333333333"},
        {2.0 / 3.0, ".", "0.666666666666667"},
        {123456789.123456789, ".", "123456789.123457"},
        {0.000125, ".", "0.000125"},
        {1e-7, ".", "0.0000001"},
        {16, ".", "16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        EXPECT_EQ(shortForm(c.value, c.separator), c.text);
    }
}

}  // namespace
}  // namespace orvik::settings
