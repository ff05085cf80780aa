// SPDX-License-Identifier: GPL-3.0-or-later
// The settings layer against the platform's own private-profile reader, on Windows only: for each
// file of the table, every probe is read both ways and must agree.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The macro would rename the layer's function of the same name.
#undef GetPrivateProfileString

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "settings/ini_document.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16.h"

namespace orvik::settings {
namespace {

using namespace std::string_literals;
using orvik::testing::TempDir;
using orvik::testing::utf16File;
using orvik::testing::writeBytes;

struct Probe {
    std::string section, key;
    std::string fallback = "dflt";
    std::size_t size = 127;
};

struct Row {
    const char* name;
    std::string file;
    std::vector<Probe> probes;
};

const std::string kLong(300, 'v');

// clang-format off
const std::vector<Row> kRows = {
    {"letter case of names", "[Orvik]\r\nRadius=5\r\n",
     {{"ORVIK", "RADIUS"}, {"orvik", "radius"}, {"oRvIk", "rAdIuS"}}},
    {"blanks inside the brackets", "[ ORVIK\t]\r\nk=1\r\n", {{"ORVIK", "k"}, {" ORVIK ", "k"}}},
    {"blanks around key and value", "[s]\r\n  k  =  v  \r\n\tj\t=\tw\t\r\n", {{"s", "k"}, {"s", "j"}}},
    {"blanks inside the value", "[s]\r\nk=a  b\r\n", {{"s", "k"}}},
    {"blanks around the caller's names", "[s]\r\nk=v\r\n", {{" s ", " k "}, {"\ts", "k\t"}}},
    {"a key with a blank inside", "[s]\r\na b=1\r\n", {{"s", "a b"}, {"s", "a"}}},
    {"'=' inside the value", "[s]\r\nk=a=b\r\n", {{"s", "k"}, {"s", "k=a"}}},
    {"double and single quotes", "[s]\r\nd=\"v\"\r\ns='v'\r\nb=\" v \"\r\n",
     {{"s", "d"}, {"s", "s"}, {"s", "b"}}},
    {"quotes that do not pair", "[s]\r\nm=\"v'\r\nl=\"\r\no=\"v\r\nc=v\"\r\n",
     {{"s", "m"}, {"s", "l"}, {"s", "o"}, {"s", "c"}}},
    {"empty and doubled quotes", "[s]\r\ne=\"\"\r\nq=''\r\nn=\"\"v\"\"\r\n",
     {{"s", "e"}, {"s", "q"}, {"s", "n"}}},
    {"quotes with blanks outside", "[s]\r\nk = \"v\" \r\nj=\"v\" x\r\n", {{"s", "k"}, {"s", "j"}}},
    {"LF line ends", "[s]\nk=1\nj=2\n", {{"s", "k"}, {"s", "j"}}},
    {"CR line ends", "[s]\rk=1\rj=2\r", {{"s", "k"}, {"s", "j"}}},
    {"mixed line ends", "[a]\r\nk=1\n[b]\rk=2\r\n[c]\nk=3", {{"a", "k"}, {"b", "k"}, {"c", "k"}}},
    {"CR CR LF", "[s]\r\r\nk=1\r\r\n", {{"s", "k"}}},
    {"no final line break", "[s]\r\nk=1", {{"s", "k"}}},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBF[s]\r\nk=1\r\n", {{"s", "k"}}},
    {"UTF-16LE with a byte-order mark", utf16File(u"[s]\r\nk=1\r\nj= v \r\n"),
     {{"s", "k"}, {"s", "j"}, {"s", "x"}}},
    {"UTF-16BE with a byte-order mark", utf16File(u"[s]\r\nk=1\r\n", true), {{"s", "k"}, {"t", "k"}}},
    {"UTF-16 text beyond ASCII", utf16File(u"[s]\r\nk=\u00e9t\u00e9\r\n"), {{"s", "k"}}},
    {"duplicate keys", "[s]\r\nk=1\r\nK=2\r\nk=3\r\n", {{"s", "k"}}},
    {"duplicate sections", "[s]\r\na=1\r\n[t]\r\nc=3\r\n[S]\r\na=2\r\nb=2\r\n",
     {{"s", "a"}, {"s", "b"}, {"t", "c"}}},
    {"keys before any section", "k=1\r\n[s]\r\nj=2\r\n", {{"s", "k"}, {"", "k"}, {"s", "j"}}},
    {"comment lines", "[s]\r\n;k=1\r\n \t;j=2\r\nk=3\r\n",
     {{"s", "k"}, {"s", "j"}, {"s", ";k"}, {"s", ";j"}}},
    {"characters that are no comment", "[s]\r\n#k=1\r\n//j=2\r\nv=a ;b\r\n",
     {{"s", "#k"}, {"s", "//j"}, {"s", "v"}, {"s", "k"}}},
    {"a comment after a header", "[s] ; note\r\nk=1\r\n", {{"s", "k"}}},
    {"keys without '='", "[s]\r\nk\r\nj=2\r\n", {{"s", "k"}, {"s", "j"}}},
    {"a key without '=' before the key with a value", "[GENERAL]\r\nPWDLEN\r\nPWDLEN=12\r\n",
     {{"GENERAL", "PWDLEN"}}},
    {"the same with blanks and another case", "[s]\r\n  Key \t\r\nKEY=12\r\nj=2\r\n",
     {{"s", "key"}, {"s", "j"}}},
    {"a comment without '=' before one with", "[s]\r\n;k\r\n;k=1\r\n", {{"s", ";k"}}},
    {"an unclosed header without '='", "[s]\r\n[t\r\n[t=1\r\n", {{"s", "[t"}}},
    {"empty values", "[s]\r\nk=\r\nb=   \r\n", {{"s", "k"}, {"s", "b"}}},
    {"an empty key name", "[s]\r\n=v\r\nk=1\r\n", {{"s", ""}, {"s", "k"}}},
    {"an unclosed header", "[s]\r\nk=1\r\n[t\r\nj=2\r\n", {{"s", "k"}, {"s", "j"}, {"t", "j"}}},
    {"an empty section name", "[]\r\nk=1\r\n[s]\r\nj=2\r\n", {{"", "k"}, {"s", "j"}}},
    {"text after the closing bracket", "[s]x\r\nk=1\r\n", {{"s", "k"}, {"s]x", "k"}}},
    {"brackets inside the name", "[[s]]\r\nk=1\r\n[a]b]\r\nj=2\r\n",
     {{"[s", "k"}, {"[s]", "k"}, {"s", "k"}, {"a", "j"}, {"a]b", "j"}}},
    {"a header after blanks", "  [s]\r\nk=1\r\n", {{"s", "k"}}},
    {"a long value", "[s]\r\nk=" + kLong + "\r\n",
     {{"s", "k"}, {"s", "k", "dflt", 4}, {"s", "k", "dflt", 1}, {"s", "k", "dflt", 300}}},
    {"a long key name", "[s]\r\n" + kLong + "=1\r\n", {{"s", kLong}}},
    {"a long line of blanks", "[s]\r\n" + std::string(5000, ' ') + "\r\nk=1\r\n", {{"s", "k"}}},
    {"a NUL inside a value", "[s]\r\nk=ab\0cd\r\nj=2\r\n"s, {{"s", "k"}, {"s", "j"}}},
    {"a NUL inside a header", "[s\0t]\r\nk=1\r\n[u]\r\nj=2\r\n"s, {{"s", "k"}, {"u", "j"}}},
    {"a NUL inside a key line", "[s]\r\nk\0x=1\r\nj=2\r\n"s, {{"s", "k"}, {"s", "j"}}},
    {"a NUL after blanks or in quotes", "[s]\r\nb=ab \0cd\r\nq=\"a\0b\"\r\nc= \0\r\n"s,
     {{"s", "b"}, {"s", "q"}, {"s", "c"}}},
    {"an unclosed header with '='", "[s]\r\n[t=5\r\nk=1\r\n", {{"s", "[t"}, {"s", "k"}, {"t", "k"}}},
    {"a comment line without '='", "[s]\r\n; note\r\n;k\r\nk=1\r\n", {{"s", "; note"}, {"s", ";k"}, {"s", "k"}}},
    {"an empty file", "", {{"s", "k"}}},
    {"a missing section or key", "[s]\r\nk=1\r\n", {{"t", "k"}, {"s", "j"}}},
    {"defaults with blanks", "[s]\r\nk=1\r\n",
     {{"s", "x", "dflt  "}, {"s", "x", "  dflt"}, {"s", "x", "a b "}, {"s", "x", "   "},
      {"s", "x", "\t"}, {"s", "x", ""}}},
    {"a default longer than the buffer", "", {{"s", "k", "abcdefgh", 4}}},
    {"the saved settings", "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n"
     "[GENERAL]\r\nPWDLEN=6\r\nUR= \r\nDIG=1\r\nSSIM=1\r\n",
     {{"ORVIK", "RADIUS"}, {"ORVIK", "ORVIK"}, {"GENERAL", "UR"}, {"GENERAL", "SSIM"}}},
};
// clang-format on

struct Answer {
    DWORD count = 0;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << answer.count << " \"" << answer.text << "\"";
}

bool operator==(const Answer& a, const Answer& b) {
    return a.count == b.count && a.text == b.text;
}

TEST(PlatformProfileReader, ReadsEveryFileAsTheProjectDoes) {
    const TempDir dir;
    // The platform takes the path in the ANSI code page; the test folder's name is ASCII.
    const std::string path = dir.file("orvik.ini");
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        writeBytes(path, row.file);
        // The layer reads the bytes; the platform, the file made of them.
        const IniDocument ours(row.file);
        for (const Probe& probe : row.probes) {
            SCOPED_TRACE(::testing::Message()
                         << "[" << probe.section << "] " << probe.key << ", default \""
                         << probe.fallback << "\", size " << probe.size);
            std::vector<char> mine(probe.size + 1, '#'), theirs(probe.size + 1, '#');
            const std::size_t ourCount = GetPrivateProfileString(
                probe.section, probe.key, probe.fallback, mine.data(), probe.size, ours);
            const DWORD theirCount = GetPrivateProfileStringA(
                probe.section.c_str(), probe.key.c_str(), probe.fallback.c_str(), theirs.data(),
                static_cast<DWORD>(probe.size), path.c_str());
            EXPECT_EQ((Answer{static_cast<DWORD>(ourCount), std::string(mine.data(), ourCount)}),
                      (Answer{theirCount, std::string(theirs.data(), theirCount)}));
        }
    }
}

}  // namespace
}  // namespace orvik::settings
