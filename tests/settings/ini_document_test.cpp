// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_document.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/utf16.h"

namespace orvik::settings {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using orvik::testing::utf16File;

struct Get {
    std::string_view section, key, fallback;
    std::size_t size = 128;
};
struct Write {
    std::string_view section, key, value;
};
struct Section {
    std::string_view section;
};

struct Case {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::variant<Get, Write, Section> call;
    std::size_t result;                // the count a read copies; 1 or 0 for a write
    std::string text;                  // what a read copies
    std::optional<std::string> after;  // nullopt: the file as it was before
};

const std::string kLong(200, 'r');

// clang-format off
const Case kCases[] = {
    // Reading.
    {"names ignore case", "[Orvik]\r\nRadius=5\r\n"s, Get{"ORVIK", "RADIUS", "d"}, 1, "5", {}},
    {"blanks in the header, around the key and the value", "[ \tORVIK\t ]\r\n \t RADIUS \t=\t 7 \t\r\n"s,
     Get{"orvik", "radius", "d"}, 1, "7", {}},
    {"blanks around the caller's names", "[ORVIK]\r\nRADIUS=7\r\n"s, Get{" ORVIK\t", "\tRADIUS ", "d"}, 1, "7", {}},
    {"blanks inside the value stay", "[s]\r\nk=a \t b\r\n"s, Get{"s", "k", "d"}, 5, "a \t b", {}},
    {"double quotes", "[s]\r\nk=\"v\"\r\n"s, Get{"s", "k", "d"}, 1, "v", {}},
    {"single quotes", "[s]\r\nk='v'\r\n"s, Get{"s", "k", "d"}, 1, "v", {}},
    {"quotes keep the blanks inside", "[s]\r\nk=\" v \"\r\n"s, Get{"s", "k", "d"}, 3, " v ", {}},
    {"blanks outside the quotes go first", "[s]\r\nk = \"v\" \r\n"s, Get{"s", "k", "d"}, 1, "v", {}},
    {"mismatched quotes stay", "[s]\r\nk=\"v'\r\n"s, Get{"s", "k", "d"}, 3, "\"v'", {}},
    {"a lone quote stays", "[s]\r\nk=\"\r\n"s, Get{"s", "k", "d"}, 1, "\"", {}},
    {"one pair of quotes only", "[s]\r\nk=\"\"v\"\"\r\n"s, Get{"s", "k", "d"}, 3, "\"v\"", {}},
    {"comment lines", "[s]\r\n;k=1\r\n \t;k=2\r\nk=3\r\n"s, Get{"s", "k", "d"}, 1, "3", {}},
    {"no inline comments", "[s]\r\nk=abc ;x\r\n"s, Get{"s", "k", "d"}, 6, "abc ;x", {}},
    {"'#' is ordinary", "[s]\r\n#k=1\r\n"s, Get{"s", "#k", "d"}, 1, "1", {}},
    {"'=' inside the value", "[s]\r\nk=a=b\r\n"s, Get{"s", "k", "d"}, 3, "a=b", {}},
    {"LF line endings", "[s]\nk=1\nj=2\n"s, Get{"s", "j", "d"}, 1, "2", {}},
    {"CR line endings", "[s]\rk=1\rj=2"s, Get{"s", "j", "d"}, 1, "2", {}},
    {"mixed line endings", "[a]\r\nk=1\n[b]\rk=2\r\n"s, Get{"b", "k", "d"}, 1, "2", {}},
    {"byte-order mark", "\xEF\xBB\xBF[s]\r\nk=1\r\n"s, Get{"s", "k", "d"}, 1, "1", {}},
    {"first of two keys wins", "[s]\r\nk=1\r\nK=2\r\n"s, Get{"s", "k", "d"}, 1, "1", {}},
    {"a repeated section is not searched", "[s]\r\na=1\r\n[t]\r\n[S]\r\na=2\r\nb=2\r\n"s,
     Get{"s", "b", "d"}, 1, "d", {}},
    {"the first of repeated sections answers", "[s]\r\na=1\r\n[t]\r\n[S]\r\na=2\r\n"s,
     Get{"s", "a", "d"}, 1, "1", {}},
    {"empty value is not missing", "[s]\r\nk=\r\n"s, Get{"s", "k", "d"}, 0, "", {}},
    {"a value of blanks is empty", "[s]\r\nk= \t \r\n"s, Get{"s", "k", "d"}, 0, "", {}},
    {"missing key", "[s]\r\nj=1\r\n"s, Get{"s", "k", "dflt"}, 4, "dflt", {}},
    {"missing section", "[t]\r\nk=1\r\n"s, Get{"s", "k", "dflt"}, 4, "dflt", {}},
    {"missing file", std::nullopt, Get{"s", "k", "dflt"}, 4, "dflt", {}},
    {"lines before the first header", "k=1\r\n[s]\r\n"s, Get{"s", "k", "d"}, 1, "d", {}},
    {"a line without '=' is a key without a value", "[s]\r\nk\r\n"s, Get{"s", "k", "d"}, 1, "d", {}},
    {"which hides a later line of the key", "[s]\r\n K \r\nk=12\r\n"s, Get{"s", "k", "d"}, 1, "d", {}},
    {"as a comment without '=' hides a later one", "[s]\r\n;k\r\n;k=1\r\n"s, Get{"s", ";k", "d"}, 1, "d", {}},
    {"a key of the section before", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n"s, Get{"b", "k", "d"}, 1, "d", {}},

    // Reading as Windows does where the file is odd.
    {"lines before the first header form the nameless section", "k=1\r\n[s]\r\n"s, Get{"", "k", "d"}, 1, "1", {}},
    {"so a later [] is not searched", "[]\r\nk=1\r\n"s, Get{"", "k", "d"}, 1, "d", {}},
    {"a comment with '=' is found as a key with its ';'", "[s]\r\n ;k=1\r\n"s, Get{"s", ";k", "d"}, 1, "1", {}},
    {"the last ']' closes the header", "[[s]]\r\nk=1\r\n[a]b] ; c\r\nj=2\r\n"s, Get{"a]b", "j", "d"}, 1, "2", {}},
    {"a header with text after its ']'", "[s]x\r\nk=1\r\n"s, Get{"s", "k", "d"}, 1, "1", {}},
    {"an unclosed header with '=' is a key", "[s]\r\n[t=5\r\n"s, Get{"s", "[t", "d"}, 1, "5", {}},
    {"an empty key name", "[s]\r\n=v\r\n"s, Get{"s", "", "d"}, 1, "v", {}},
    {"a NUL ends a value", "[s]\r\nk=ab \0cd\r\n"s, Get{"s", "k", "d"}, 3, "ab ", {}},
    {"a NUL inside quotes leaves them", "[s]\r\nk=\"a\0b\"\r\n"s, Get{"s", "k", "d"}, 2, "\"a", {}},
    {"a NUL ends a key name", "[s]\r\nk\0x=1\r\n"s, Get{"s", "k", "d"}, 1, "1", {}},
    {"a NUL ends a section name", "[s\0t]\r\nk=1\r\n"s, Get{"s", "k", "d"}, 1, "1", {}},
    {"the default loses its trailing spaces", std::nullopt, Get{"s", "k", "d \t x  "}, 5, "d \t x", {}},
    {"but never its first character", std::nullopt, Get{"s", "k", "   "}, 1, " ", {}},
    {"UTF-16LE", utf16File(u"[s]\r\nk= 'v' \r\n"), Get{"S", "K", "d"}, 1, "v", {}},
    {"UTF-16BE", utf16File(u"[s]\nk=\"v w\"\n", true), Get{"s", "k", "d"}, 3, "v w", {}},

    // How much a read copies.
    {"size 127 copies 126", "[s]\r\nk=" + kLong + "\r\n", Get{"s", "k", "d", 127}, 126, kLong.substr(0, 126), {}},
    {"exact fit", "[s]\r\nk=abc\r\n"s, Get{"s", "k", "d", 4}, 3, "abc", {}},
    {"size 1 copies only the NUL", "[s]\r\nk=abc\r\n"s, Get{"s", "k", "d", 1}, 0, "", {}},
    {"size 0 copies nothing", "[s]\r\nk=abc\r\n"s, Get{"s", "k", "d", 0}, 0, "", {}},
    {"the default is cut too", std::nullopt, Get{"s", "k", "abcdefgh", 4}, 3, "abc", {}},

    // Writing one value.
    {"new file", std::nullopt, Write{"ORVIK", "RADIUS", "1"}, 1, "", "[ORVIK]\r\nRADIUS=1\r\n"s},
    {"empty file", ""s, Write{"s", "k", "v"}, 1, "", "[s]\r\nk=v\r\n"s},
    {"replace keeps every other byte and the file's key spelling",
     "; top\n[s]\nA=1\r\n  Bee = 2\rc=3\n\n[t]\nx=y"s, Write{"S", "BEE", "9"}, 1, "",
     "; top\n[s]\nA=1\r\nBee=9\rc=3\n\n[t]\nx=y"s},
    {"replace the first of two keys", "[s]\r\nk=1\r\nk=2\r\n"s, Write{"s", "k", "9"}, 1, "",
     "[s]\r\nk=9\r\nk=2\r\n"s},
    {"replace in the first of repeated sections", "[s]\r\nk=1\r\n[S]\r\nk=2\r\n"s, Write{"s", "k", "9"}, 1, "",
     "[s]\r\nk=9\r\n[S]\r\nk=2\r\n"s},
    {"new key after the last key line", "[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n"s, Write{"a", "k", "v"}, 1, "",
     "[a]\r\nx=1\r\nk=v\r\n; note\r\n\r\n[b]\r\ny=2\r\n"s},
    {"new key in a section without keys", "[a]\n; only a comment\n\n[b]\n"s, Write{"a", "k", "v"}, 1, "",
     "[a]\nk=v\r\n; only a comment\n\n[b]\n"s},
    {"new section at the end", "[a]\nx=1\n"s, Write{"b", "k", "v"}, 1, "", "[a]\nx=1\n[b]\r\nk=v\r\n"s},
    {"new section after a last line without break", "[a]\r\nx=1"s, Write{"b", "k", "v"}, 1, "",
     "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"s},
    {"new key after a last line without break", "[a]\r\nx=1"s, Write{"a", "k", "v"}, 1, "",
     "[a]\r\nx=1\r\nk=v\r\n"s},
    {"new key after a header without break", "[a]"s, Write{"a", "k", "v"}, 1, "", "[a]\r\nk=v\r\n"s},
    {"a key before the first header is not the section's", "k=1\r\n[s]\r\n"s, Write{"s", "k", "2"}, 1, "",
     "k=1\r\n[s]\r\nk=2\r\n"s},
    {"a file of only a byte-order mark", "\xEF\xBB\xBF"s, Write{"s", "k", "v"}, 1, "",
     "\xEF\xBB\xBF[s]\r\nk=v\r\n"s},
    {"values are opaque bytes", std::nullopt, Write{"s", "k", "\xC3\xA9 \"q\" ;#[x]=\t"}, 1, "",
     "[s]\r\nk=\xC3\xA9 \"q\" ;#[x]=\t\r\n"s},
    {"the caller's names lose their blanks", std::nullopt, Write{" s\t", "\tk ", "v"}, 1, "", "[s]\r\nk=v\r\n"s},
    {"a key of the nameless section", "a=1\r\n[s]\r\n"s, Write{"", "k", "v"}, 1, "", "a=1\r\nk=v\r\n[s]\r\n"s},
    {"the nameless section without keys begins the file", "; top\r\n[s]\r\n"s, Write{"", "k", "v"}, 1, "",
     "k=v\r\n; top\r\n[s]\r\n"s},
    {"a key without '=' takes the value on its own line", "[s]\r\n PWDLEN \r\nPWDLEN=12\r\nUR=1\r\n"s,
     Write{"s", "pwdlen", "6"}, 1, "", "[s]\r\nPWDLEN=6\r\nPWDLEN=12\r\nUR=1\r\n"s},
    {"a comment is never replaced", "[s]\r\n;k=1\r\n"s, Write{"s", "k", "2"}, 1, "", "[s]\r\nk=2\r\n;k=1\r\n"s},
    {"a UTF-16LE file stays UTF-16LE", utf16File(u"[s]\r\nk=1\r\n"), Write{"s", "j", "v"}, 1, "",
     utf16File(u"[s]\r\nk=1\r\nj=v\r\n")},
    {"a UTF-16BE file stays UTF-16BE", utf16File(u"[s]\nk=1\n", true), Write{"s", "k", "2"}, 1, "",
     utf16File(u"[s]\nk=2\n", true)},
    {"a UTF-16 file of only its mark", utf16File(u""), Write{"s", "k", "v"}, 1, "", utf16File(u"[s]\r\nk=v\r\n")},
    {"a cut-off last UTF-16 byte stays", utf16File(u"[s]\r\n") + "x", Write{"t", "k", "v"}, 1, "",
     utf16File(u"[s]\r\n[t]\r\nk=v\r\n") + "x"},

    // Emptying a section.
    {"keys go, with '=' or without, the rest stays",
     "; top\r\n[s]\r\na=1\r\n; keep=1\r\nb=2\n\r\nPWDLEN\r\n; note\r\n[t]\r\nc=3\r\n"s,
     Section{"S"}, 1, "", "; top\r\n[s]\r\n; keep=1\r\n\r\n; note\r\n[t]\r\nc=3\r\n"s},
    {"the nameless section", "a=1\r\n; c\r\n[s]\r\nb=2\r\n"s, Section{""}, 1, "", "; c\r\n[s]\r\nb=2\r\n"s},
    {"in a UTF-16 file", utf16File(u"[s]\r\na=1\r\n[t]\r\n"), Section{"s"}, 1, "", utf16File(u"[s]\r\n[t]\r\n")},
    {"only the first of repeated sections", "[s]\r\na=1\r\n[s]\r\nb=2\r\n"s, Section{"s"}, 1, "",
     "[s]\r\n[s]\r\nb=2\r\n"s},
    {"a missing section is appended empty", "[t]\r\nc=3"s, Section{"s"}, 1, "", "[t]\r\nc=3\r\n[s]\r\n"s},
    {"a missing file gets the empty section", std::nullopt, Section{"s"}, 1, "", "[s]\r\n"s},

    // Refused: nothing written.
    {"section with ']'", "[s]\r\nk=1\r\n"s, Write{"a]b", "k", "v"}, 0, "", {}},
    {"section with LF", "[s]\r\nk=1\r\n"s, Write{"a\nb", "k", "v"}, 0, "", {}},
    {"section with CR", "[s]\r\nk=1\r\n"s, Write{"a\rb", "k", "v"}, 0, "", {}},
    {"section with NUL", "[s]\r\nk=1\r\n"s, Write{"a\0b"sv, "k", "v"}, 0, "", {}},
    {"empty key", "[s]\r\nk=1\r\n"s, Write{"s", "", "v"}, 0, "", {}},
    {"key of blanks", "[s]\r\nk=1\r\n"s, Write{"s", " \t ", "v"}, 0, "", {}},
    {"key with '='", "[s]\r\nk=1\r\n"s, Write{"s", "k=x", "v"}, 0, "", {}},
    {"key with LF", "[s]\r\nk=1\r\n"s, Write{"s", "k\n[x]", "v"}, 0, "", {}},
    {"key with CR", "[s]\r\nk=1\r\n"s, Write{"s", "k\rx", "v"}, 0, "", {}},
    {"key with NUL", "[s]\r\nk=1\r\n"s, Write{"s", "k\0x"sv, "v"}, 0, "", {}},
    {"key read back as a header", "[s]\r\nk=1\r\n"s, Write{"s", "[x", "]"}, 0, "", {}},
    {"key read back as a comment", "[s]\r\nk=1\r\n"s, Write{"s", ";k", "v"}, 0, "", {}},
    {"value with CR LF", "[s]\r\nk=1\r\n"s, Write{"s", "k", "v\r\n[x]\r\ny=1"}, 0, "", {}},
    {"value with LF", "[s]\r\nk=1\r\n"s, Write{"s", "k", "v\nx=1"}, 0, "", {}},
    {"value with CR", "[s]\r\nk=1\r\n"s, Write{"s", "k", "v\rx=1"}, 0, "", {}},
    {"value with NUL", "[s]\r\nk=1\r\n"s, Write{"s", "k", "v\0x"sv}, 0, "", {}},
    {"refused into a missing file creates none", std::nullopt, Write{"s", "k", "v\n"}, 0, "", {}},
    {"emptying a section with ']'", "[s]\r\nk=1\r\n"s, Section{"s]"}, 0, "", {}},
    {"emptying a section with LF", "[s]\r\nk=1\r\n"s, Section{"s\n[t"}, 0, "", {}},
};
// clang-format on

TEST(ProfileFile, Cases) {
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.name);
        // No file reads as an empty one.
        IniDocument document(row.before.value_or(""));

        if (const Get* get = std::get_if<Get>(&row.call)) {
            // Guard bytes past `size` show any write beyond it.
            std::vector<char> buffer(get->size + 8, '#');
            const std::size_t count = GetPrivateProfileString(get->section, get->key, get->fallback,
                                                              buffer.data(), get->size, document);
            EXPECT_EQ(count, row.result);
            if (get->size == 0) {
                EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(8, '#'));
            } else {
                EXPECT_EQ(std::string(buffer.data(), count), row.text);
                EXPECT_EQ(buffer[count], '\0');
                EXPECT_EQ(std::string(buffer.end() - 8, buffer.end()), std::string(8, '#'));
            }
        } else if (const Write* write = std::get_if<Write>(&row.call)) {
            EXPECT_EQ(document.setValue(write->section, write->key, write->value), row.result != 0);
        } else {
            const Section& section = std::get<Section>(row.call);
            EXPECT_EQ(document.emptySection(section.section), row.result != 0);
        }
        EXPECT_EQ(document.bytes(), row.after.value_or(row.before.value_or("")));
    }
}

// Names and values are narrow text whatever the file's encoding: UTF-8 on POSIX, the ANSI code
// page on Windows. Guillemets are in both and in the Cyrillic and Western code pages alike.
TEST(ProfileFile, TextBeyondAsciiCrossesBetweenUtf16FilesAndNarrowValues) {
    IniDocument source(utf16File(u"[s]\r\nk=\u00abx\u00bb\r\n"));
    const std::optional<std::string> narrow = source.value("s", "k");
    ASSERT_TRUE(narrow);
    EXPECT_TRUE(std::any_of(narrow->begin(), narrow->end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    })) << "the guillemets came out as ASCII";
    IniDocument narrowFile("[s]\r\n");
    ASSERT_TRUE(narrowFile.setValue("s", "k", *narrow));
    EXPECT_EQ(narrowFile.bytes(), "[s]\r\nk=" + *narrow + "\r\n");

    IniDocument target(utf16File(u"[t]\r\n", true));
    ASSERT_TRUE(target.setValue("t", "k", *narrow));
    EXPECT_EQ(target.bytes(), utf16File(u"[t]\r\nk=\u00abx\u00bb\r\n", true));
    EXPECT_EQ(target.value("T", "K"), narrow);
}

}  // namespace
}  // namespace orvik::settings
