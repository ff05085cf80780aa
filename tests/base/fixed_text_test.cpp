// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/fixed_text.h"

#include <gtest/gtest.h>

namespace orvik::base {
namespace {

// Checks two ways of building text: number texts joined in constant expressions, and patterns
// whose {} holes are filled at run time. A failed static_assert stops the build, so those checks
// need no run.
TEST(FixedText, WritesNumbersAndJoinsTextsAtCompileTime) {
    static_assert(decimal<0>().view() == "0");
    static_assert(decimal<7>().view() == "7");
    static_assert(decimal<999>().view() == "999");
    static_assert(decimal<1000000000>().view() == "1000000000");
    static_assert(decimalDigits(999) == 3 && decimalDigits(1000) == 4);
    constexpr auto range = fixed("от ") + decimal<1>() + " до " + decimal<999>();
    static_assert(range.view() == "от 1 до 999");
    EXPECT_EQ(std::string(range.text), "от 1 до 999");
}

TEST(Filled, PutsThePiecesIntoTheHolesInOrder) {
    // Pieces and holes need not match in number: a piece with no hole left is dropped, and a hole
    // with no piece left stays in the text as {}.
    const struct {
        std::string_view pattern;
        std::initializer_list<std::string_view> pieces;
        std::string_view out;
    } rows[] = {
        {"длина {} меньше допустимой: {}", {"3", "«x»"}, "длина 3 меньше допустимой: «x»"},
        {"{}{}", {"a", "b"}, "ab"},
        {"нет мест", {"лишнее"}, "нет мест"},
        {"одно {} и ещё {}", {"а"}, "одно а и ещё {}"},
        {"", {}, ""},
        // A piece that holds a hole is not filled again.
        {"{} и {}", {"{}", "b"}, "{} и b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(filled(row.pattern, row.pieces), row.out);
    }
}

}  // namespace
}  // namespace orvik::base
