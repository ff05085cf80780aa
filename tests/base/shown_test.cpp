// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/shown.h"

#include <string>

#include <gtest/gtest.h>

namespace orvik::base {
namespace {

// Valid UTF-8 by the strict rules, written apart from the code under test.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned lead = b(i);
        // The sequence's length by its lead byte, or 0 for a byte that cannot lead: 0x80 to 0xBF
        // are continuations, 0xC0 and 0xC1 would begin overlong forms, and from 0xF5 on the value
        // would pass U+10FFFF.
        const std::size_t n = lead < 0x80   ? 1
                              : lead < 0xC2 ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                              : lead < 0xF5 ? 4
                                            : 0;
        // Must come before the checks below, as b reads text[k] with no bounds check of its own.
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((b(i + k) & 0xC0) != 0x80)
                return false;
        }
        // After these four leads the second byte has a narrower range: too low a byte after 0xE0
        // or 0xF0 makes an overlong form, too high a one after 0xED a surrogate, and after 0xF4 a
        // value past U+10FFFF.
        if ((lead == 0xE0 && b(i + 1) < 0xA0) || (lead == 0xED && b(i + 1) >= 0xA0) ||
            (lead == 0xF0 && b(i + 1) < 0x90) || (lead == 0xF4 && b(i + 1) >= 0x90))
            return false;
        i += n;
    }
    return true;
}

TEST(Displayed, LeavesNothingThatDrivesATerminalOrReordersTheLine) {
    const struct {
        const char* what;
        std::string text, shown;
    } rows[] = {
        {"plain text", "required: upper", "required: upper"},
        {"Cyrillic, a euro sign, a key", "пароль € \xF0\x9F\x94\x91", "пароль € \xF0\x9F\x94\x91"},
        {"an escape sequence", "\x1b[2J", "?[2J"},
        {"tab, line feed, DEL", "a\tb\nc\x7F", "a?b?c?"},
        {"C1: the terminal's CSI",
         "required: \xC2\x9B"
         "31m",
         "required: ?31m"},
        {"C1: NEL, the last C1", "\xC2\x85|\xC2\x9F|\xC2\xA0", "?|?|\xC2\xA0"},
        {"lone invalid bytes", "required: [\xFF\xFE]", "required: [??]"},
        {"a stray continuation", "a\x80z", "a?z"},
        {"an overlong slash", "\xC0\xAF", "??"},
        {"an encoded surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"a sequence cut short", "z\xD0", "z?"},
        {"right-to-left override", "required: \xE2\x80\xAE", "required: ?"},
        {"Arabic letter mark", "\xD8\x9C", "?"},
        {"LRM and RLM", "\xE2\x80\x8E\xE2\x80\x8F", "??"},
        {"embeddings and overrides", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "????"},
        {"isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "????"},
        {"their neighbours stay", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xAA",
         "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xAA"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(displayed(row.text), row.shown);
        // The rows are too short to be cut, so shown must agree with displayed.
        EXPECT_EQ(shown(row.text), row.shown);
        EXPECT_TRUE(validUtf8(displayed(row.text)));
    }
}

// The cut counts the characters shown, and lands between two of them.
TEST(Shown, CutsALongTextInItsMiddleBetweenCharacters) {
    // Each pass adds a letter and an override, which is shown as ?, so 120 characters are shown:
    // the cut keeps 49, the mark and the last 50, 100 in all.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "я\xE2\x80\xAE";
    const std::string cut = shown(text);
    EXPECT_TRUE(validUtf8(cut));
    std::string expected;
    for (int i = 0; i < 49; ++i)
        expected += i % 2 == 0 ? "я" : "?";
    expected += "…";
    // The tail is positions 70 to 119 of the 120; 70 is even, so it too begins with the letter.
    for (int i = 0; i < 50; ++i)
        expected += i % 2 == 0 ? "я" : "?";
    EXPECT_EQ(cut, expected);
    // A text of exactly 100 characters is not cut.
    EXPECT_EQ(shown(std::string(100, '\xFF')), std::string(100, '?'));
}

}  // namespace
}  // namespace orvik::base
