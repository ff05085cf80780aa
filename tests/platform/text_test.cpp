// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"

#include <string>

#include <gtest/gtest.h>

namespace orvik::platform {
namespace {

using namespace std::string_literals;

// What every narrow encoding holds the same way.
TEST(NarrowText, AsciiAndWhatTheCodePagesShareGoBothWays) {
    for (const std::u16string& text :
         {u""s, u"[ORVIK]\r\nRADIUS=1\0x"s, u"\u00ab\u00a7 \u00b0\u00bb"s}) {
        EXPECT_EQ(utf16FromNarrow(narrowFromUtf16(text)), text);
    }
    EXPECT_EQ(narrowFromUtf16(u"k=1\r\n"), "k=1\r\n");
    EXPECT_EQ(utf16FromNarrow("k=1\r\n"), u"k=1\r\n");

    // The program's UTF-8 the same way: guillemets, section sign, degree sign.
    for (const std::string& text : {""s, "[ORVIK]\r\nRADIUS=1"s, "\u00ab\u00a7 \u00b0\u00bb"s}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf8FromNarrow(narrowFromUtf8(text)), text);
    }
}

// Single-byte text is cut at its bytes, in every narrow encoding.
TEST(NarrowPrefix, CutsAsciiAtItsBytes) {
    EXPECT_EQ(narrowPrefix("PWDLEN", 3), "PWD");
    EXPECT_EQ(narrowPrefix("PWD", 3), "PWD");
    EXPECT_EQ(narrowPrefix("PW", 3), "PW");
    EXPECT_EQ(narrowPrefix("", 3), "");
    EXPECT_EQ(narrowPrefix("abc", 0), "");
}

#ifndef _WIN32
// In UTF-8 a character is its whole sequence; what is broken counts a byte at a time.
TEST(NarrowPrefix, NeverCutsAUtf8SequenceInHalf) {
    const struct {
        const char* text;
        std::size_t characters;
        const char* prefix;
    } rows[] = {
        {"\xD1\x8F\xD1\x8F\xD1\x8F", 2, "\xD1\x8F\xD1\x8F"},  // two of three letters
        {"a\xE2\x82\xAC"
         "b",
         2, "a\xE2\x82\xAC"},                          // a, the euro sign, b
        {"\xF0\x9F\x94\x91z", 1, "\xF0\x9F\x94\x91"},  // a key of four bytes
        {"\x80\x80z", 2, "\x80\x80"},                  // stray bytes stand alone
        {"\xD1z", 1, "\xD1"},                          // a sequence cut short
        {"\xFF\xD1\x8F", 2, "\xFF\xD1\x8F"},           // no lead at all
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(narrowPrefix(row.text, row.characters), row.prefix);
    }
}

// On POSIX the narrow encoding is UTF-8, exactly, with U+FFFD for what is broken.
TEST(NarrowText, IsUtf8OnPosix) {
    const struct {
        std::u16string wide;
        std::string narrow;
    } exact[] = {
        {u"\u00e9", "\xC3\xA9"},     {u"\u0434\u0430", "\xD0\xB4\xD0\xB0"},
        {u"\u20ac", "\xE2\x82\xAC"}, {u"\U0001F511", "\xF0\x9F\x94\x91"},
        {u"\uFFFD", "\xEF\xBF\xBD"},
    };
    for (const auto& row : exact) {
        SCOPED_TRACE(row.narrow);
        EXPECT_EQ(narrowFromUtf16(row.wide), row.narrow);
        EXPECT_EQ(utf16FromNarrow(row.narrow), row.wide);
    }
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(narrowFromUtf16(u"a\xD800z"), "a" + replacement + "z");  // a lone high surrogate
    EXPECT_EQ(narrowFromUtf16(u"\xDC00"), replacement);                // a lone low one
    const struct {
        const char* what;
        std::string narrow;
        std::u16string wide;
    } broken[] = {
        {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"an overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "z\xD0", u"z\uFFFD"},
        {"cut short by an ASCII byte", "\xE2\x82z", u"\uFFFD\uFFFDz"},
    };
    for (const auto& row : broken) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(utf16FromNarrow(row.narrow), row.wide);
        // Between UTF-8 and itself nothing is converted, not even what is broken.
        EXPECT_EQ(utf8FromNarrow(row.narrow), row.narrow);
        EXPECT_EQ(narrowFromUtf8(row.narrow), row.narrow);
    }
}
#endif

}  // namespace
}  // namespace orvik::platform
