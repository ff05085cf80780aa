// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/site_rules.h"
#include "generation/builders/charset.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/neighbourhood.h"
#include "generation/rules/set_rules.h"
#include "generation/rules/site_catalogue.h"
#include "generation/rules/site_list.h"
#include "generation/strength/figures.h"
#include "platform/files.h"
#include "settings/settings_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/filled_grid.h"
#include "tests/support/hostile_files.h"
#include "tests/support/keeps_rules.h"
#include "tests/support/process.h"
#include "tests/support/statistics.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include "platform/win32.h"
#endif

namespace orvik::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The path joins the running test program's own directory with the relative path the build passes
// in ORVIK_GEN_RELATIVE, so the tests don't depend on the working directory. Normalising is purely
// lexical: ".." steps are folded out of the text and the disk is not consulted.
const std::string kProgram =
    utf8Of(fsPath(platform::joinPath(platform::programDirectory(), ORVIK_GEN_RELATIVE))
               .lexically_normal());

// Both section headers are written even when a map is empty, so {} gives a section without keys. A
// key left out of the map is absent from the file, while a key with an empty value is written as
// "KEY="; the tests rely on that difference. Keys come out in the map's sorted order, not in the
// order the caller lists them.
std::string settingsText(const std::map<std::string, std::string>& orvik,
                         const std::map<std::string, std::string>& general) {
    std::string text = "[ORVIK]\n";
    for (const auto& [key, value] : orvik)
        text += key + "=" + value + "\n";
    text += "[GENERAL]\n";
    for (const auto& [key, value] : general)
        text += key + "=" + value + "\n";
    return text;
}

// A copy of the program in a folder of its own, so that a settings file can lie beside it. The
// folder's name is Cyrillic, as a Russian user's would be. Its temporary folder is another, as a
// program unpacked from a zip has: on Windows one inside it keeps its files in the user's own.
class ProgramCopy {
  public:
    ProgramCopy() {
        std::filesystem::create_directories(fsPath(folder_));
        std::filesystem::create_directories(fsPath(temporary_));
        std::filesystem::copy_file(fsPath(kProgram), fsPath(program()));
    }
    std::string file(std::string_view name) const { return platform::joinPath(folder_, name); }
    std::string program() const { return file(utf8Of(fsPath(kProgram).filename())); }
    void settings(const std::string& text) const { writeBytes(file("orvik.ini"), text); }
    Finished run(const std::vector<std::string>& args) const {
        return runProgram(program(), args, {}, {"TMP=" + temporary_, "TEMP=" + temporary_});
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fsPath(folder_)))
            names.push_back(utf8Of(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    TempDir dir_;
    std::string folder_ = platform::joinPath(dir_.file("Пароли"), "Генератор");
    std::string temporary_ = dir_.file("Temp");
};

// The text must not be empty, since front() of an empty view is undefined. expectPasswords keeps
// to this by calling it only for positions inside the line.
bool allSame(std::string_view text) {
    return text.find_first_not_of(text.front()) == std::string_view::npos;
}

bool hasUpper(std::string_view text) {
    // The unsigned type matters: std::isupper is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (unsigned char c : text) {
        if (std::isupper(c))
            return true;
    }
    return false;
}

// `count` lines of `length` symbols, each made of runs of `run` equal symbols (0: not tested).
void expectPasswords(const std::string& out, std::size_t count, std::size_t length,
                     std::size_t run) {
    const std::vector<std::string> lines = linesOf(out);
    EXPECT_EQ(lines.size(), count);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.size(), length) << line;
        // The test for run > 0 has to be in the loop condition, because adding 0 to the position
        // would loop forever. With a length of 12 and a run of 4 the pieces start at 0, 4 and 8;
        // when the length is no multiple of the run, substr cuts the last piece short and it is
        // checked as it is.
        for (std::size_t at = 0; run > 0 && at < line.size(); at += run) {
            EXPECT_TRUE(allSame(std::string_view(line).substr(at, run))) << line;
        }
    }
}

// ---- The settings file and the options -----------------------------------------------------

// The password and the strength after its tab, of each line of -e's output.
std::vector<std::pair<std::string, std::string>> withStrengths(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const std::string& line : linesOf(out)) {
        const std::size_t tab = line.find('\t');
        lines.emplace_back(line.substr(0, tab),
                           tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return lines;
}

// What a new user asked and was ignored in: options of one mode choose it, whatever the file
// says; a site's rules are narrowed by the classes typed, or the run says which rule they
// contradict; two modes, or two sets of rules, end it naming both.
TEST(OrvikGen, DoesWhatItIsAskedOrSaysWhyNot) {
    ProgramCopy copy;
    {
        SCOPED_TRACE("no digits, no specials: the character set");
        const Finished run = copy.run({"-n", "50", "-l", "20", "-D", "-S", "-e"});
        EXPECT_EQ(run.status, 0) << run.err;
        const auto lines = withStrengths(run.out);
        EXPECT_EQ(lines.size(), 50u);
        for (const auto& [password, strength] : lines) {
            EXPECT_EQ(password.size(), 20u);
            EXPECT_EQ(password.find_first_not_of(generation::symbolSet({})), std::string::npos)
                << password;
            EXPECT_EQ(strength, "93.84");  // 20 symbols of 26, the last at half weight
        }
    }
    {
        SCOPED_TRACE("a group and a radius over a file in the character set: neighbourhoods");
        copy.settings(settingsText({{"ORVIK", "0"}}, {{"DIG", "1"}, {"SSIM", "1"}}));
        const Finished run = copy.run({"-n", "20", "-l", "16", "-g", "3", "-r", "1", "-u", "-e"});
        EXPECT_EQ(run.status, 0) << run.err;
        const generation::NeighbourhoodBuilder built(filledGrid(), {16, 1, 3}, true);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.2f",
                      std::floor(generation::strengthOf(built).bits * 100) / 100);
        for (const auto& [password, strength] : withStrengths(run.out)) {
            EXPECT_EQ(password.size(), 16u);
            EXPECT_EQ(strength, expected);
        }
    }
    {
        SCOPED_TRACE("a class left out of rules that allow it: narrowed");
        const Finished run =
            copy.run({"-n", "200", "--rules", "allowed: upper, lower", "-U", "-e"});
        EXPECT_EQ(run.status, 0) << run.err;
        for (const auto& [password, strength] : withStrengths(run.out)) {
            EXPECT_FALSE(hasUpper(password)) << password;
            EXPECT_EQ(strength, "94.00");  // log2 of 26^20, 94.009, cut
        }
    }
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"--rules", "required: upper", "-U"},
         "--no-upper не сочетается с «required: upper»: без прописных букв в этом наборе не "
         "остаётся ни одного символа"},
        {{"--rules", "required: digit; allowed: lower", "-D"},
         "--no-digits не сочетается с «required: digit»: без цифр в этом наборе не остаётся ни "
         "одного символа"},
        {{"--rules", "required: [!#]; allowed: lower", "-S"},
         "--no-specials не сочетается с «required: [!#]»: без спецсимволов в этом наборе не "
         "остаётся ни одного символа"},
        {{"--rules", "allowed: lower", "-u"}, "--upper: правила не допускают прописных букв"},
        {{"-r", "1", "-d"},
         "--radius не сочетается с --digits: первый строит пароль из групп соседних клавиш, "
         "второй — из набора символов"},
        {{"--rules", "required: upper", "--rules", "required: digit"},
         "--rules: задан дважды с разными значениями; второе не добавляется к первому, всё нужно "
         "задать одной строкой"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.message);
        const Finished run = copy.run(row.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(linesOf(run.err),
                  std::vector<std::string>{std::string("orvik-gen: ") + row.message});
    }
}

const std::string kBeside =
    settingsText({{"RADIUS", "0"}, {"GROUP", "4"}, {"ORVIK", "1"}},
                 {{"PWDLEN", "12"}, {"UR", "0"}, {"DIG", "1"}, {"SSIM", "1"}});

TEST(OrvikGen, StartsFromTheSettingsFileBesideItAndLetsOptionsOverrideIt) {
    ProgramCopy copy;
    copy.settings(kBeside);

    // Radius 0 repeats each group's anchor: twelve symbols in three runs of four.
    const Finished fromFile = copy.run({"-n", "50"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    expectPasswords(fromFile.out, 50, 12, 4);

    // Only the group and the length are given here. The radius of 0 still has to come from the
    // file, and the three runs of six equal symbols show that it does.
    const Finished overridden = copy.run({"-n", "50", "-g", "6", "-l", "18"});
    ASSERT_EQ(overridden.status, 0) << overridden.err;
    expectPasswords(overridden.out, 50, 18, 6);

    // The file's character-set options hold once the mode is switched.
    const Finished charset = copy.run({"-n", "50", "-m", "charset"});
    ASSERT_EQ(charset.status, 0) << charset.err;
    // The flags mirror the file: DIG=1 and SSIM=1 turn on the first two, UR=0 leaves the third,
    // uppercase, off. An uppercase letter in the output would therefore fall outside this set.
    const std::string set = generation::symbolSet({true, true, false});
    for (const std::string& line : linesOf(charset.out)) {
        SCOPED_TRACE(line);
        ASSERT_EQ(line.size(), 12u);
        EXPECT_EQ(line.find_first_not_of(set), std::string::npos);
    }
    // Nothing is written beside the program, not even the settings file it read.
    EXPECT_EQ(copy.entries(),
              (std::vector<std::string>{utf8Of(fsPath(copy.program()).filename()), "orvik.ini"}));
    // The bytes are compared as well as the name, so a settings file rewritten in place would also
    // fail the test.
    EXPECT_EQ(readBytes(copy.file("orvik.ini")), kBeside);
}

TEST(OrvikGen, AnotherSettingsFileReplacesTheOneBesideIt) {
    ProgramCopy copy;
    copy.settings(kBeside);
    // A name with a blank and Cyrillic letters reaches the program whole.
    TempDir other;
    const std::string mine = other.file("мои настройки.ini");
    // Every value differs from kBeside: length 7 against 12, character-set mode against
    // neighbourhood mode, each check box flipped. A setting taken from the file beside the program
    // would therefore show in the output.
    writeBytes(mine, settingsText({{"RADIUS", "1"}, {"GROUP", "3"}, {"ORVIK", "0"}},
                                  {{"PWDLEN", "7"}, {"UR", "1"}, {"DIG", "0"}, {"SSIM", "0"}}));
    const Finished run = copy.run({"-n", "200", "--settings", mine});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string set = generation::symbolSet({false, false, true});
    bool upperSeen = false;
    for (const std::string& line : linesOf(run.out)) {
        ASSERT_EQ(line.size(), 7u);
        EXPECT_EQ(line.find_first_not_of(set), std::string::npos) << line;
        upperSeen = upperSeen || hasUpper(line);
    }
    // Being inside the set does not prove that uppercase is on, since lowercase letters alone
    // would pass too. Among 1400 symbols at least one uppercase letter is as good as certain.
    EXPECT_TRUE(upperSeen);

    // A usable settings file still lies beside the program, yet a missing named file ends the run
    // with status 2. There is no quiet fallback to the other file.
    const Finished missing = copy.run({"--settings", other.file("нет.ini")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_THAT(linesOf(missing.err),
                ElementsAre("orvik-gen: --settings: нет такого файла: " + other.file("нет.ini")));
    const Finished folder = copy.run({"--settings", other.path()});
    EXPECT_EQ(folder.status, 2);
}

// The run gets nothing but a count, so the length of 6 and the lack of uppercase letters come from
// the built-in values. Standard error has to stay empty: having no settings file is a normal state
// and is not reported.
TEST(OrvikGen, WithNoSettingsFileUsesTheWindowsDesignTimeValues) {
    ProgramCopy copy;
    const Finished run = copy.run({"-n", "200"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 200u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.size(), 6u) << line;
        EXPECT_FALSE(hasUpper(line)) << line;
    }
}

// One settings file, the options given with it and the outcome expected. A row with a nonzero
// status leaves length and run at 0, because the loop doesn't look at them then. A row may have
// both status 0 and an err text: the program warns and carries on.
struct FileCase {
    const char* what;
    std::map<std::string, std::string> orvik, general;
    std::vector<std::string> args;
    int status;
    std::size_t length;  // of every password, when the run succeeds
    std::string err;     // standard error after "orvik-gen: <path>: ", empty for none
    std::size_t run;     // every password is runs of this many equal symbols; 0: not tested
};

TEST(OrvikGen, ReadsTheFileWithTheWindowsRules) {
    const FileCase cases[] = {
        {"length refused, then 6",
         {},
         {{"PWDLEN", "abc"}},
         {"-r", "1", "-g", "3"},
         0,
         6,
         "PWDLEN: допустимые значения от 1 до 999, взята длина 6",
         0},
        {"length cut to three characters",
         {},
         {{"PWDLEN", "1e3"}},
         {"-r", "1", "-g", "3"},
         0,
         100,
         "",
         0},
        {"negative length made positive",
         {},
         {{"PWDLEN", "-5"}},
         {"-r", "1", "-g", "3"},
         0,
         5,
         "",
         0},
        {"empty length becomes 1", {}, {{"PWDLEN", ""}}, {"-r", "1", "-g", "3"}, 0, 1, "", 0},
        {"radius that does not convert",
         {{"RADIUS", "abc"}, {"GROUP", "3"}},
         {{"PWDLEN", "6"}},
         {},
         2,
         0,
         "RADIUS: допустимые значения от 0 до 255",
         0},
        {"a radius the file lacks takes its design-time value",
         {{"GROUP", "3"}},
         {{"PWDLEN", "6"}},
         {},
         0,
         6,
         "",
         0},
        {"a file of one key is enough", {}, {{"PWDLEN", "13"}}, {}, 0, 13, "", 0},
        {"an empty radius is no radius",
         {{"RADIUS", ""}, {"GROUP", "3"}},
         {{"PWDLEN", "6"}},
         {},
         2,
         0,
         "RADIUS: допустимые значения от 0 до 255",
         0},
        {"group that does not convert",
         {{"RADIUS", "1"}, {"GROUP", "x"}},
         {{"PWDLEN", "6"}},
         {},
         2,
         0,
         "GROUP: допустимые значения от 0 до 255",
         0},
        {"a group over 255 is capped to the length first, as the window does",
         {{"RADIUS", "1"}, {"GROUP", "300"}},
         {{"PWDLEN", "6"}},
         {},
         0,
         6,
         "",
         0},
        {"a bad radius overridden",
         {{"RADIUS", "abc"}, {"GROUP", "3"}},
         {{"PWDLEN", "6"}},
         {"-r", "0"},
         0,
         6,
         "",
         0},
        {"a bad radius is not read in character-set mode",
         {{"RADIUS", "abc"}, {"GROUP", "3"}, {"ORVIK", "0"}},
         {{"PWDLEN", "9"}},
         {},
         0,
         9,
         "",
         0},
        {"group 0: the tail anchor makes everything",
         {{"RADIUS", "0"}, {"GROUP", "0"}, {"ORVIK", "1"}},
         {{"PWDLEN", "8"}, {"UR", "1"}},
         {},
         0,
         8,
         "",
         8},
        {"a length of 1.5 makes two symbols, and the group is capped to it",
         {{"RADIUS", "0"}, {"GROUP", "9"}},
         {{"PWDLEN", "1.5"}},
         {},
         0,
         2,
         "",
         2},
        {"a check box value it cannot show keeps the design-time value",
         {{"RADIUS", "0"}, {"GROUP", "3"}, {"ORVIK", "7"}},
         {{"PWDLEN", "6"}},
         {},
         0,
         6,
         "",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramCopy copy;
        copy.settings(settingsText(c.orvik, c.general));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-n", "20"});
        const Finished run = copy.run(args);
        EXPECT_EQ(run.status, c.status);
        const std::string message = "orvik-gen: " + copy.file("orvik.ini") + ": " + c.err;
        EXPECT_EQ(linesOf(run.err),
                  c.err.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
            continue;
        }
        expectPasswords(run.out, 20, c.length, c.run);
    }
}

// Whatever stands in the settings file's place, the program ends at once with one line: status
// 1 for what it found beside it, 2 for what the user named as --settings that is no file; a
// file at the limit is read whole.
TEST(OrvikGen, ASettingsFileItCannotUseEndsItWithOneLine) {
    // The two sections stand at opposite ends of the file that makeHostile builds. The length of 9
    // is in the tail, so passwords of nine symbols show that a file exactly at the limit was read
    // to its end.
    const std::string head = "[ORVIK]\r\nRADIUS=0\r\n", tail = "[GENERAL]\r\nPWDLEN=9\r\n";
    // One byte over the limit is the smallest size to be refused, and the message is expected to
    // quote that size.
    const std::string overSize = std::to_string(settings::kSettingsSizeLimit + 1);
    for (const HostileCase& row : hostileCases()) {
        if (row.kind == Hostile::DanglingLink)
            continue;  // no file: the design-time values
        // The same path is tried twice, first found beside the program and then named as an
        // option. Only the exit status may differ between the two.
        for (const bool named : {false, true}) {
            SCOPED_TRACE(::testing::Message() << row.name << (named ? ", named" : ", beside"));
            ProgramCopy copy;
            const std::string path = copy.file("orvik.ini");
            makeHostile(row.kind, path, settings::kSettingsSizeLimit, head, tail);
            std::vector<std::string> args = {"-n", "3"};
            if (named)
                args.insert(args.end(), {"--settings", path});
            const Finished run = copy.run(args);
            if (row.kind == Hostile::AtLimit) {
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_THAT(linesOf(run.out), ::testing::Each(::testing::SizeIs(9u)));
                continue;
            }
            // A file over the limit is still a regular file, so naming it is no mistake in usage
            // and the status stays 1. Anything else named here is not a file at all and gives
            // status 2.
            const bool usage = named && row.kind != Hostile::OverLimit;
            EXPECT_EQ(run.status, usage ? 2 : 1);
            EXPECT_EQ(run.out, "");
            const std::vector<std::string> lines = linesOf(run.err);
            EXPECT_EQ(lines.size(), 1u) << run.err;
            // The EXPECT above doesn't stop the test, so without this check an empty standard
            // error would lead to reading lines[0] of an empty vector.
            if (lines.empty())
                continue;
            EXPECT_THAT(lines[0],
                        ::testing::StartsWith("orvik-gen: " + path + ": настройки не прочитаны: "));
            if (row.kind == Hostile::OverLimit) {
                EXPECT_THAT(lines[0], ::testing::HasSubstr(overSize));
            }
            // Opening a named pipe for reading can wait for a writer, and a device may have no
            // end. These two must be refused for what they are, so the reason itself is checked,
            // through the constant the platform code provides.
            if (row.kind == Hostile::Pipe || row.kind == Hostile::DeviceLink) {
                EXPECT_THAT(lines[0], ::testing::EndsWith(std::string(platform::kNotRegularFile)));
            }
        }
    }
}

TEST(OrvikGen, CapsAGroupOptionLongerThanTheLength) {
    // Capped, the two symbols form a group, which may be uppercased; a tail never is.
    ProgramCopy copy;
    // Without the cap, 2 / 9 gives no whole group and both symbols would be a tail, which stays
    // lowercase despite -u. An uppercase letter anywhere in the 200 lines therefore proves that
    // the group was cut to 2.
    const Finished capped = copy.run({"-n", "200", "-l", "2", "-g", "9", "-r", "0", "-u"});
    ASSERT_EQ(capped.status, 0) << capped.err;
    EXPECT_TRUE(hasUpper(capped.out));
}

// ---- Output and exit status ----------------------------------------------------------------

TEST(OrvikGen, WritesOneLinePerPasswordAndTheStrengthAfterATab) {
    ProgramCopy copy;
    // Text output ends its lines as the system does.
    const Finished plain = copy.run({"-n", "3", "-l", "10"});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(plain.out.size(), 3 * (10 + kLineEnd.size()));
    EXPECT_EQ(linesOf(plain.out).size(), 3u);
    EXPECT_TRUE(std::string_view(plain.out).ends_with(kLineEnd));
    const Finished refused = copy.run({"-l", "0"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(std::string_view(refused.err).ends_with(kLineEnd));
    EXPECT_EQ(linesOf(refused.err).size(), 1u);

    struct StrengthCase {
        std::vector<std::string> args;
        double bits;
    };
    // Column 1 and 10 take half the draws of the others, rows 1 and 4 likewise.
    const double anchor = 2 * (1.0 / 18) * std::log2(18.0) + 8 * (1.0 / 9) * std::log2(9.0) +
                          2 * (1.0 / 6) * std::log2(6.0) + 2 * (1.0 / 3) * std::log2(3.0);
    const StrengthCase cases[] = {
        // n - 1 symbols of weight 1 and the last of weight 1/2, 84 symbols in all.
        {{"-m", "charset", "-l", "16", "-d", "-s", "-u"}, 16 * (std::log2(83.5) + 0.5 / 83.5)},
        {{"-m", "charset", "-l", "1", "-D", "-S", "-U"}, std::log2(25.5) + 0.5 / 25.5},
        // Radius 0: each group and the tail carry their anchor's entropy only.
        {{"-m", "neighbourhood", "-l", "7", "-g", "3", "-r", "0", "-U"}, 3 * anchor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-n", "4", "--strength"});
        const Finished run = copy.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        EXPECT_EQ(lines.size(), 4u);
        if (lines.empty())
            continue;
        const std::string figure = lines[0].substr(lines[0].find('\t') + 1);
        SCOPED_TRACE(figure);
        for (const std::string& line : lines)
            EXPECT_EQ(line.substr(line.find('\t') + 1), figure);
        EXPECT_GE(figure.size(), 4u);
        if (figure.size() < 4)
            continue;
        EXPECT_EQ(figure[figure.size() - 3], '.');
        EXPECT_EQ(figure.find_first_not_of("0123456789."), std::string::npos);
        // Cut, never rounded up, to two decimals.
        const double shown = std::strtod(figure.c_str(), nullptr);
        EXPECT_LE(shown, c.bits + 1e-9);
        EXPECT_GT(shown, c.bits - 0.01);
    }
}

// In place of passwords, the figures one a line, each figure first, for any settings and
// options: the design-time values, the character set, a site's rules, beyond the enumeration.
TEST(OrvikGen, GivesTheGuessesInPlaceOfPasswords) {
    ProgramCopy copy;
    struct GuessCase {
        std::vector<std::string> args;
        std::vector<double> figures;  // the entropy, min-entropy, log2 G, log2 G10
        std::vector<bool> bounds;     // which of them are bounded rather than known
        std::vector<std::string> times;
    };
    // 2 passwords keep "allowed: [ab]; max-consecutive: 1" at any length: G = 1.5, G10 = 1.
    const GuessCase cases[] = {
        {{"-m", "neighbourhood", "-l", "6", "-r", "1", "-g", "3", "-U", "-n", "5"},
         {24.98, 18.90, 23.64, 19.22},
         {false, false, false, false},
         {"мгновенно", "мгновенно"}},
        {{"--rules", "allowed: [ab]; max-consecutive: 1", "-l", "9"},
         {1, 1, std::log2(1.5), 0},
         {false, false, false, false},
         {"мгновенно", "мгновенно"}},
        {{"-m", "charset", "-l", "20", "-d", "-s", "-u"},
         {127.79, 127.67, 126.69, 124.35},
         {false, false, false, false},
         {"больше миллиона лет", "больше миллиона лет"}},
        {{"-m", "neighbourhood", "-l", "999", "-r", "2", "-g", "255", "-u"},
         {3072.86, 1213.47, 3648.82, 2506.66},
         {false, false, true, true},
         {"больше миллиона лет", "больше миллиона лет"}},
    };
    const char* const kWords[] = {" бит — энтропия",
                                  " бит — минимальная энтропия",
                                  " — log2 среднего числа попыток подбора",
                                  " — log2 числа попыток, за которые угадан каждый десятый пароль",
                                  " — среднее время подбора при 10^10 попыток в секунду",
                                  " — время, за которое угадан каждый десятый пароль"};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        args.push_back("--guesses");
        const Finished run = copy.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 6u) << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            const std::size_t words = lines[i].find(kWords[i]);
            EXPECT_NE(words, std::string::npos);
            // A figure not known to its hundredths says so, and ends in its upper bound.
            const std::size_t bound = lines[i].find(", нижняя оценка");
            if (i < 4) {
                const double figure = std::strtod(lines[i].c_str(), nullptr);
                EXPECT_NEAR(figure, c.figures[i], 0.011);
                EXPECT_EQ(bound != std::string::npos, c.bounds[i]);
                if (bound != std::string::npos) {
                    const std::string upTo = ", нижняя оценка, до ";
                    EXPECT_EQ(lines[i].substr(bound, upTo.size()), upTo);
                    EXPECT_GT(std::strtod(lines[i].c_str() + bound + upTo.size(), nullptr), figure);
                }
            } else {
                EXPECT_EQ(lines[i].substr(0, words), c.times[i - 4]);
            }
        }
    }
}

// A figure that is a hundredth, 0, 1 or 2, reads as it is, not a hundredth below; one between
// bounds holds the truth between them: log2 G10 = 67.5033 at 40 symbols in groups of ten at
// radius 255, as two other ways of counting agree.
TEST(OrvikGen, AFigureOnAHundredthReadsAsItIs) {
    ProgramCopy copy;
    struct Case {
        std::vector<std::string> args;
        double tenth;  // log2 G10
    };
    const Case cases[] = {
        {{"-l", "1", "-r", "8"}, 0},
        {{"-l", "1", "-r", "1"}, 2},
        {{"-l", "1", "-r", "4"}, 1},
        {{"-l", "40", "-g", "10", "-r", "255"}, 67.5033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"-m", "neighbourhood", "--guesses"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Finished run = copy.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 6u) << run.out;
        const std::string& tenth = lines[3];
        const double low = std::strtod(tenth.c_str(), nullptr);
        const std::string upTo = ", нижняя оценка, до ";
        const std::size_t bound = tenth.find(upTo);
        if (bound == std::string::npos) {
            EXPECT_EQ(low, std::floor(c.tenth * 100) / 100) << tenth;
        } else {
            EXPECT_LE(low, c.tenth);
            EXPECT_GE(std::strtod(tenth.c_str() + bound + upTo.size(), nullptr), c.tenth);
            EXPECT_LE(std::strtod(tenth.c_str() + bound + upTo.size(), nullptr) - low, 0.03);
        }
    }
}

TEST(OrvikGen, AnswersUsageErrorsWithOneLineAndStatus2) {
    // One example of each kind of mistake: a length over 999, an unknown option, an option without
    // its value, an unknown mode and an argument that belongs to no option.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-l", "1000"}, {"--bogus"}, {"-n"}, {"-m", "x"}, {"stray"}}) {
        const Finished run = runProgram(kProgram, args);
        SCOPED_TRACE(args.front());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 can match only at the start, so this is a "starts with" test that
        // doesn't search the rest of the text.
        EXPECT_EQ(run.err.rfind("orvik-gen: ", 0), 0u);
        EXPECT_EQ(linesOf(run.err).size(), 1u);
    }
    // Help that was asked for is ordinary output: it goes to standard output with status 0, unlike
    // the usage errors above.
    const Finished help = runProgram(kProgram, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--strength"), std::string::npos);
    EXPECT_EQ(runProgram(kProgram, {"-V"}).status, 0);
}

// What the user gave is shown back cut to a readable line, the cut marked: an argument, and a
// settings file's name, which both ends of the line keep.
TEST(OrvikGen, ALongArgumentIsShownBackCut) {
    // Built in place: GCC 12 warns falsely (-Wrestrict) of "/" + std::string(...).
    std::string longName(20001, 'x');
    longName.front() = '/';
    longName += ".ini";
    const std::vector<std::vector<std::string>> commands = {{std::string(20000, 'a')},
                                                            {"--settings", longName}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front().substr(0, 12));
        const Finished run = runProgram(kProgram, args);
        EXPECT_EQ(run.status, 2);
        const std::vector<std::string> lines = linesOf(run.err);
        EXPECT_EQ(lines.size(), 1u);
        if (lines.empty())
            continue;
        EXPECT_LT(lines[0].size(), 400u) << lines[0].substr(0, 400);
        EXPECT_THAT(lines[0], ::testing::HasSubstr("…"));
    }
}

#ifdef _WIN32
// A text that the code page holds whole, in its bytes, as the system converts it.
std::string inCodePage(const std::string& utf8, unsigned codePage) {
    const std::wstring wide = fsPath(utf8).wstring();
    const int size = static_cast<int>(wide.size());
    BOOL lacking = FALSE;
    std::string bytes(wide.size() * 2, '\0');
    bytes.resize(static_cast<std::size_t>(
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, &lacking)));
    EXPECT_FALSE(lacking) << utf8 << " in " << codePage;
    return bytes;
}

// Redirected into a file, the help and the messages are in the code page a console program's
// output is read in, as `orvik-gen --help | more` or `type err.txt` shows them: the console's,
// else the OEM code page; « », — and … become what 866 has. The passwords are ASCII there too.
TEST(OrvikGen, RedirectedTextIsInTheCodePageItIsReadIn) {
    const std::string rules =
        "orvik-gen: «max-consecutive: 0»: так не бывает ни в одном пароле, каждый символ — уже "
        "серия из одного\r\n";
    const std::string help =
        "Использование: orvik-gen [ПАРАМЕТР]...\r\nВыводит пароли, по одному в строке, с теми же "
        "настройками, что и окно «Генератор\r\n";
    struct Case {
        unsigned codePage;
        std::string rules, help;  // as the code page shows them
    };
    const Case cases[] = {
        {866,
         "orvik-gen: \"max-consecutive: 0\": так не бывает ни в одном пароле, каждый символ - уже "
         "серия из одного\r\n",
         "Использование: orvik-gen [ПАРАМЕТР]...\r\nВыводит пароли, по одному в строке, с теми же "
         "настройками, что и окно \"Генератор\r\n"},
        {1251, rules, help},
        {65001, rules, help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const Console console = Console::withCodePage(c.codePage);
        const Finished refused =
            runProgram(kProgram, {"--rules", "max-consecutive: 0"}, {}, {}, console);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, inCodePage(c.rules, c.codePage));
        const Finished helped = runProgram(kProgram, {"--help"}, {}, {}, console);
        EXPECT_EQ(helped.status, 0);
        EXPECT_EQ(helped.out.substr(0, inCodePage(c.help, c.codePage).size()),
                  inCodePage(c.help, c.codePage));
        const Finished passwords =
            runProgram(kProgram, {"-n", "100", "-l", "40", "-m", "charset", "-d", "-s", "-u"}, {},
                       {}, console);
        EXPECT_EQ(passwords.status, 0);
        const std::vector<std::string> lines = linesOf(passwords.out);
        EXPECT_EQ(lines.size(), 100u);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.size(), 40u) << line;
            EXPECT_EQ(line.find_first_not_of(generation::symbolSet({true, true, true})),
                      std::string::npos)
                << line;
        }
    }
    // Without a console, what a console would show at first: the OEM code page, not UTF-8.
    const unsigned oem = GetOEMCP();
    SCOPED_TRACE(::testing::Message() << "no console, OEM code page " << oem);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--rules", "max-consecutive: 0"}, {"--help"}}) {
        const Finished alone = runProgram(kProgram, args, {}, {}, Console::none());
        const Finished inOem = runProgram(kProgram, args, {}, {}, Console::withCodePage(oem));
        EXPECT_EQ(alone.status, inOem.status);
        EXPECT_EQ(alone.out + alone.err, inOem.out + inOem.err);
        if (oem != 65001) {
            const Finished inUtf8 = runProgram(kProgram, args);
            EXPECT_NE(alone.out + alone.err, inUtf8.out + inUtf8.err);
        }
    }
}
#endif

TEST(OrvikGen, AFailedWriteIsStatus1AndAClosedPipeEndsQuietly) {
    const Finished refused = runProgram(kProgram, {"-n", "100000", "-l", "16"}, Output::refusing());
    EXPECT_EQ(refused.status, 1);
    const std::vector<std::string> lines = linesOf(refused.err);
    ASSERT_EQ(lines.size(), 1u) << refused.err;
    EXPECT_EQ(lines[0].rfind("orvik-gen: вывод не записан: ", 0), 0u) << refused.err;
    // Something must follow the prefix, namely the system's reason. Its wording depends on the
    // platform and is checked in the next test.
    EXPECT_GT(lines[0].size(), std::string("orvik-gen: вывод не записан: ").size());

    // A reader that takes one block and goes away.
    const Finished closed = runAndCloseOutputEarly(kProgram, {"-n", "1000000000"});
    // Some output has to arrive before the reader leaves, or the test would show nothing about a
    // pipe closed in the middle of a run. A billion passwords are far too many to be finished
    // first.
    EXPECT_GT(closed.out.size(), 0u);
    // A reader that has had enough, as "head" does, is no failure for the writer: success is
    // reported and nothing is said.
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.err, "");
}

// A pipe that its parent made non-blocking is full whenever its reader is slower than the
// program: every byte still arrives, in order, and the run ends as with any other reader.
TEST(OrvikGen, WaitsForASlowReaderOfANonBlockingPipe) {
    const Finished run = runIntoSlowNonBlockingPipe(kProgram, {"-n", "20000", "-l", "16"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.size(), 20000 * (16 + kLineEnd.size()));
    expectPasswords(run.out, 20000, 16, 0);
}

// Past a file-size limit the program would end without a word, killed by SIGXFSZ: the limit is
// a write error, with its message and status 1, once what fits has gone out.
TEST(OrvikGen, OutputPastAFileSizeLimitIsAWriteError) {
    if constexpr (!kHasFileSizeLimit) {
        GTEST_SKIP() << kNoFileSizeLimit;
    } else {
        TempDir dir;
        const std::string out = dir.file("out");
        const Finished run = runWithFileSizeLimit(10240, kProgram, {"-n", "100000"}, out);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(linesOf(run.err),
                    ElementsAre("orvik-gen: вывод не записан: Файл больше, чем разрешено"));
        EXPECT_EQ(readBytes(out).value_or("").size(), 10240u);
    }
}

// The system's reason inside a message is in the program's language, not the C library's: a
// Russian, an English and the C locale on Linux, the first two made for the test alone in a folder
// of their own; on Windows Wine's own language, which is English, under the C locale.
TEST(OrvikGen, GivesTheSystemsReasonInItsOwnLanguageWhateverTheLocale) {
#ifdef _WIN32
    const Finished run = runProgram(kProgram, {"-n", "100000"}, Output::refusing());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(linesOf(run.err),
                ElementsAre("orvik-gen: вывод не записан: Нет прав на доступ к файлу или папке"));
#else
    TempDir locales;
    for (const char* locale : {"ru_RU", "en_US"}) {
        const Finished made = runProgram(
            "/usr/bin/localedef", {"-i", locale, "-f", "UTF-8", locales.file(locale) + ".UTF-8"});
        ASSERT_EQ(made.status, 0) << "localedef (Debian's locales) made no " << locale
                                  << " locale: " << made.err;
    }
    const struct {
        std::vector<std::string> environment;
        const char* line;
    } runs[] = {
        {{"LOCPATH=" + locales.path(), "LC_ALL=ru_RU.UTF-8"},
         "orvik-gen: вывод не записан: На устройстве не осталось свободного места"},
        {{"LOCPATH=" + locales.path(), "LC_ALL=en_US.UTF-8", "LANGUAGE=en_US"},
         "orvik-gen: output not written: No space left on the device"},
        {{"LC_ALL=C"}, "orvik-gen: вывод не записан: На устройстве не осталось свободного места"},
    };
    for (const auto& [environment, line] : runs) {
        SCOPED_TRACE(environment.back());
        const Finished run =
            runProgram(kProgram, {"-n", "100000"}, Output::refusing(), environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(linesOf(run.err), ElementsAre(line));
    }
#endif
}

// ---- What the passwords are made of --------------------------------------------------------

TEST(OrvikGen, CharacterSetPasswordsDrawEverySymbolAtItsWeight) {
    // That makes 320,000 draws. With 84 symbols an ordinary one is expected about 320000 / 83.5 =
    // 3832 times and the last one half as often, enough to tell the two weights apart.
    constexpr int kPasswords = 20000, kLength = 16;
    const Finished run =
        runProgram(kProgram, {"-n", std::to_string(kPasswords), "-l", std::to_string(kLength), "-m",
                              "charset", "-d", "-s", "-u"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kPasswords));

    std::map<char, long long> counts;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), static_cast<std::size_t>(kLength)) << line;
        for (char c : line)
            ++counts[c];
    }
    const std::string set = generation::symbolSet({true, true, true});
    const double n = static_cast<double>(set.size());
    std::map<char, double> expected;
    for (char c : set)
        expected[c] = 1 / (n - 0.5);
    // The last symbol of the set has half the weight of the others, so this has to come after the
    // loop that gives every symbol the full share. The shares then add up to 83 / 83.5 + 0.5 /
    // 83.5 = 1.
    expected[set.back()] = 0.5 / (n - 0.5);
    expectFrequencies(counts, expected, static_cast<long long>(kPasswords) * kLength);
    // Each password carries about 102 bits, so even one repeat among 20,000 would point to a
    // generator returning to an earlier state, not to chance.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
}

// Both numbers count from 0, whereas the rows and columns given to neighbourPosition in a later
// test count from 1.
struct KeyPlace {
    int row, column;
};

// Where each symbol stands on the keyboard grid, uppercase letters on their lowercase key.
std::map<char, KeyPlace> keyPlaces() {
    const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl=", "zxcvbnm-+?"};
    std::map<char, KeyPlace> places;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 10; ++c) {
            places[rows[r][c]] = {r, c};
            // Only letters get a second entry. Digits and signs have one form, so a symbol that is
            // missing from the map cannot have come from this grid.
            if (std::islower(static_cast<unsigned char>(rows[r][c])))
                places[static_cast<char>(std::toupper(rows[r][c]))] = {r, c};
        }
    }
    return places;
}

// Some key of the grid lies within `radius` rows and columns of every symbol.
bool aroundOneKey(std::string_view symbols, int radius, const std::map<char, KeyPlace>& places) {
    // Each of the 40 keys is tried as the centre, because the anchor is not known from the output.
    // With radius 1, "q" and "e" both lie next to "w" and pass, while "q" and "r" are three
    // columns apart and fail. An empty text would pass at the first key.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 10; ++c) {
            bool all = true;
            for (char s : symbols) {
                // at() throws for a symbol that has no place on the grid, so callers check for
                // such symbols first.
                const KeyPlace& p = places.at(s);
                all = all && std::abs(p.row - r) <= radius && std::abs(p.column - c) <= radius;
            }
            if (all)
                return true;
        }
    }
    return false;
}

TEST(OrvikGen, NeighbourhoodGroupsStayAroundOneKeyAndTheTailIsNeverUppercased) {
    struct Case {
        int length, group, radius;
    };
    const auto places = keyPlaces();
    // 17 in groups of 3 leaves five groups and a tail of 2, 11 in groups of 4 leaves two groups
    // and a tail of 3, and 5 in one group of 5 leaves no tail.
    for (const Case& c : {Case{17, 3, 1}, Case{11, 4, 2}, Case{5, 5, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.length << "/" << c.group << "/" << c.radius);
        const Finished run = runProgram(
            kProgram, {"-n", "5000", "-m", "neighbourhood", "-u", "-l", std::to_string(c.length),
                       "-g", std::to_string(c.group), "-r", std::to_string(c.radius)});
        EXPECT_EQ(run.status, 0) << run.err;
        // The division drops the remainder before the multiplication, so the order matters: 17 / 3
        // * 3 is 15, the index of the first tail symbol.
        const int tailStart = c.length / c.group * c.group;
        long long groupLetters = 0, groupUpper = 0;
        for (const std::string& line : linesOf(run.out)) {
            const bool known = std::all_of(line.begin(), line.end(),
                                           [&places](char s) { return places.count(s) != 0; });
            EXPECT_EQ(line.size(), static_cast<std::size_t>(c.length)) << line;
            EXPECT_TRUE(known) << "a symbol off the grid in " << line;
            // The steps below need a line of the full length made of known symbols: aroundOneKey
            // would throw on a foreign one. One such line is enough to report, so the loop ends
            // here.
            if (line.size() != static_cast<std::size_t>(c.length) || !known)
                break;
            for (int start = 0; start < tailStart; start += c.group) {
                const std::string_view group = std::string_view(line).substr(start, c.group);
                EXPECT_TRUE(aroundOneKey(group, c.radius, places)) << line;
                for (char s : group) {
                    groupLetters += std::isalpha(static_cast<unsigned char>(s)) != 0;
                    groupUpper += std::isupper(static_cast<unsigned char>(s)) != 0;
                }
            }
            const std::string_view tail = std::string_view(line).substr(tailStart);
            EXPECT_FALSE(hasUpper(tail)) << line;
            if (!tail.empty()) {
                EXPECT_TRUE(aroundOneKey(tail, c.radius, places)) << line;
            }
        }
        // Each letter of a group is uppercased on a fair draw: within six standard deviations.
        const double share = static_cast<double>(groupUpper) / static_cast<double>(groupLetters);
        // A fair draw repeated n times has a standard deviation of 0.5 / sqrt(n) in its share.
        // With 40,000 letters that is 0.0025, so the share may be off by 0.015.
        EXPECT_NEAR(share, 0.5, 6 * 0.5 / std::sqrt(static_cast<double>(groupLetters)));
    }
}

TEST(OrvikGen, NeighbourhoodSymbolsFollowTheAnchorDirectionAndUppercaseWeights) {
    constexpr int kPasswords = 40000;
    const Finished run =
        runProgram(kProgram, {"-n", std::to_string(kPasswords), "-m", "neighbourhood", "-u", "-l",
                              "3", "-g", "3", "-r", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<char, long long> counts;
    for (const std::string& line : linesOf(run.out))
        ++counts[line.at(0)];

    // Columns 1 and 10, rows 1 and 4 and directions 0 and 8 take half the draws of the others;
    // a letter is uppercased on a fair draw.
    const double column[] = {1.0 / 18, 1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 9,
                             1.0 / 9,  1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 18};
    const double row[] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
    const double direction[] = {1.0 / 16, 1.0 / 8, 1.0 / 8, 1.0 / 8, 1.0 / 8,
                                1.0 / 8,  1.0 / 8, 1.0 / 8, 1.0 / 16};
    const generation::KeyGrid grid = filledGrid();
    // Different anchors and directions can lead to the same key, so the shares are added up over
    // all 4 * 10 * 9 = 360 combinations.
    std::map<char, double> expected;
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 10; ++c) {
            for (int d = 0; d < 9; ++d) {
                // The arguments are radius, column, row and direction, with the column before the
                // row. Positions count from 1 both going in and coming out, hence the - 1 when the
                // grid is indexed.
                const auto to = generation::neighbourPosition(1, static_cast<std::uint8_t>(c),
                                                              static_cast<std::uint8_t>(r), d);
                const char symbol = grid[to.row - 1][to.column - 1].front();
                // The three draws are independent, so their shares multiply. The corner key with
                // direction 0 gets 1/18 * 1/6 * 1/16 = 1/1728.
                const double p = column[c - 1] * row[r - 1] * direction[d];
                if (std::islower(static_cast<unsigned char>(symbol))) {
                    expected[symbol] += p / 2;
                    expected[static_cast<char>(std::toupper(symbol))] += p / 2;
                } else {
                    expected[symbol] += p;
                }
            }
        }
    }
    expectFrequencies(counts, expected, kPasswords);
}

// ---- A site's rules ---------------------------------------------------------------------------

// The rules a site publishes (americanexpress.com, in the public list of password rules).
constexpr const char* kSiteRules =
    "minlength: 8; maxlength: 20; max-consecutive: 4; required: lower, upper; required: digit; "
    "allowed: [%&_?#=];";

generation::SetRules setRulesOf(const std::string& text,
                                generation::SetAdjustments adjustments = {}) {
    const auto parsed = generation::parsePasswordRules(text);
    EXPECT_TRUE(std::holds_alternative<generation::PasswordRules>(parsed));
    const auto made =
        generation::setRules(std::get<generation::PasswordRules>(parsed), adjustments);
    EXPECT_TRUE(std::holds_alternative<generation::SetRules>(made));
    return std::get<generation::SetRules>(made);
}

TEST(OrvikGen, EveryPasswordKeepsTheSitesRules) {
    struct Case {
        std::vector<std::string> args;
        std::string rules;
        generation::SetAdjustments adjustments;
        std::size_t length;
    };
    const Case cases[] = {
        // Without -l: 20, within the rules' 8 to 20.
        {{"--rules", kSiteRules}, kSiteRules, {}, 20},
        {{"--rules", kSiteRules, "-l", "8"}, kSiteRules, {}, 8},
        {{"--rules", "minlength: 24"}, "minlength: 24", {}, 24},
        {{"--rules", "maxlength: 12; required: special"},
         "maxlength: 12; required: special",
         {},
         12},
        {{"--rules", kSiteRules, "--no-look-alikes", "--require-each", "-l", "12"},
         kSiteRules,
         {.noLookAlikes = true, .requireEach = true},
         12},
    };
    ProgramCopy copy;
    copy.settings(kBeside);  // its length and neighbourhood mode give way to the rules
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-n", "2000"});
        const Finished run = copy.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const generation::SetRules rules = setRulesOf(c.rules, c.adjustments);
        const std::vector<std::string> lines = linesOf(run.out);
        EXPECT_EQ(lines.size(), 2000u);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.size(), c.length) << line;
            EXPECT_TRUE(keepsRules(line, rules)) << line;
        }
    }
}

TEST(OrvikGen, TheCharacterSetsOptionsCombineWithTheSettings) {
    ProgramCopy copy;
    // The file asks for neighbourhood mode and no special characters, yet the options below need a
    // character set. They switch the mode without -m, and --specials brings in its own signs in
    // spite of SSIM=0.
    copy.settings(settingsText({{"ORVIK", "1"}}, {{"PWDLEN", "9"}, {"DIG", "1"}, {"SSIM", "0"}}));
    // The saved length and classes; each class at least once; no look-alikes; other specials.
    const Finished run =
        copy.run({"--require-each", "--no-look-alikes", "--specials", "#%", "-u", "-n", "3000"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Gathers the symbols of all 3000 lines. 27,000 draws over 58 symbols give each one hundreds
    // of chances, so a missing symbol means it is not in the set.
    std::set<char> seen;
    for (const std::string& line : linesOf(run.out)) {
        ASSERT_EQ(line.size(), 9u) << line;
        bool lower = false, upper = false, digit = false, special = false;
        for (const char c : line) {
            seen.insert(c);
            lower = lower || (c >= 'a' && c <= 'z');
            upper = upper || (c >= 'A' && c <= 'Z');
            digit = digit || (c >= '0' && c <= '9');
            special = special || c == '#' || c == '%';
        }
        EXPECT_TRUE(lower && upper && digit && special) << line;
    }
    // 24 + 24 + 8 + 2 symbols, and every one of them turns up.
    EXPECT_EQ(seen.size(), 58u);
    // These look-alikes account for the size above: lowercase loses "o" and "l", uppercase loses
    // "O" and "I", and the digits lose 0 and 1.
    for (const char c : std::string("0Oo1lI|"))
        EXPECT_EQ(seen.count(c), 0u) << c;
}

TEST(OrvikGen, RulesNoPasswordKeepsEndItWithOneLineAndStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--rules", "minlength: 20; maxlength: 10;"},
         "правилам не отвечает ни один пароль: для «minlength: 20» нужна длина не меньше 20, а "
         "«maxlength: 10» допускает длину не больше 10"},
        {{"--rules", "required: upper; required: lower; required: digit; maxlength: 2"},
         "правилам не отвечает ни один пароль: для «required: upper», «required: lower», "
         "«required: digit» нужна длина не меньше 3, а «maxlength: 2» допускает длину не больше 2"},
        {{"--rules", "max-consecutive: 0"},
         "«max-consecutive: 0»: так не бывает ни в одном пароле, каждый символ — уже серия из "
         "одного"},
        {{"--rules", "minlength: 8; colour: red"},
         "«colour: red»: неизвестное свойство «colour» (известны minlength, maxlength, "
         "max-consecutive, required, allowed)"},
        {{"--rules", "required: uppercase"},
         "«required: uppercase»: неизвестный класс «uppercase» (известны upper, lower, digit, "
         "special, ascii-printable, unicode и символы в скобках, [...])"},
        // The bracket holds the rest, ";" and all.
        {{"--rules", "allowed: [abc; minlength: 4"},
         "«allowed: [abc; minlength: 4»: скобка «[» не закрыта"},
        {{"--rules", kSiteRules, "-l", "21"},
         "длина 21 больше допустимой: «maxlength: 20» допускает длину не больше 20"},
        {{"-m", "charset", "-d", "-s", "-u", "--require-each", "-l", "3"},
         "длина 3 меньше допустимой: для «--require-each: строчные буквы», «--require-each: "
         "цифры», «--require-each: спецсимволы», «--require-each: прописные буквы» нужна длина "
         "не меньше 4"},
        {{"--specials", "abc"},
         "--specials: «a» — не спецсимвол; годятся знаки ASCII, кроме букв и цифр, а также пробел"},
        {{"-m", "neighbourhood", "--no-look-alikes"},
         "--mode neighbourhood не сочетается с --no-look-alikes: первый строит пароль из групп "
         "соседних клавиш, второй — из набора символов"},
    };
    ProgramCopy copy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Finished run = copy.run(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(linesOf(run.err), ElementsAre("orvik-gen: " + c.message));
    }
}

// The figure is log2 of the number of passwords that keep the rules, at every length.
TEST(OrvikGen, TheStrengthOfRulesIsExact) {
    struct Case {
        std::vector<std::string> args;
        std::string figure;
    };
    const Case cases[] = {
        // Two passwords of any length: ab... and ba...
        {{"--rules", "allowed: [ab]; max-consecutive: 1", "-l", "999"}, "1.00"},
        // The three symbols in some order: 3! = 6.
        {{"--rules", "required: [a]; required: [b]; required: [c]", "-l", "3"}, "2.58"},
        // 36^4 - 26^4 - 10^4 passwords of lowercase letters and digits with one of each:
        // log2 20.2097, cut.
        {{"-m", "charset", "-d", "-S", "-U", "--require-each", "-l", "4"}, "20.20"},
        // No rules: 95 symbols at each of 999 places, 6563.285 bits.
        {{"--rules", "", "-l", "999"}, "6563.28"},
    };
    ProgramCopy copy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-e", "-n", "2"});
        const Finished run = copy.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(linesOf(run.out).size(), 2u);
        for (const std::string& line : linesOf(run.out))
            EXPECT_EQ(line.substr(line.find('\t') + 1), c.figure);
    }
}

// ---- A site's rules from a list ------------------------------------------------------------

// The rules the catalogue the program carries gives `site`, read apart from the program.
std::string catalogueRules(const std::string& site) {
    const auto read = generation::readSiteList(generation::siteCatalogue());
    EXPECT_TRUE(std::holds_alternative<std::vector<generation::SiteEntry>>(read));
    for (const auto& entry : std::get<std::vector<generation::SiteEntry>>(read)) {
        if (entry.name == site)
            return entry.rules;
    }
    ADD_FAILURE() << site << " is not in the catalogue";
    return {};
}

// The user's own list beside a portable copy comes before the catalogue; a URL, capitals and a
// subdomain find their entry, a domain in Cyrillic its ASCII form and the other way round; the
// passwords keep the entry's rules with the strength --rules gives them, and --verbose says
// which entry it was.
TEST(OrvikGen, TakesASitesRulesFromTheUsersListBeforeTheCatalogue) {
    ProgramCopy copy;
    const std::string bank = catalogueRules("bankofamerica.com");
    {
        SCOPED_TRACE("the catalogue");
        const Finished run = copy.run({"--site", "https://Login.BankOfAmerica.com.:443/x?q=1", "-n",
                                       "500", "-e", "--verbose"});
        EXPECT_EQ(run.status, 0) << run.err;
        const Finished typed = copy.run({"--rules", bank, "-e"});
        const generation::SetRules rules = setRulesOf(bank);
        const auto lines = withStrengths(run.out);
        EXPECT_EQ(lines.size(), 500u);
        for (const auto& [password, strength] : lines) {
            EXPECT_EQ(password.size(), 20u);
            EXPECT_TRUE(keepsRules(password, rules)) << password;
            EXPECT_EQ(strength, withStrengths(typed.out).at(0).second);
        }
        EXPECT_EQ(linesOf(run.err),
                  std::vector<std::string>{"orvik-gen: сайт login.bankofamerica.com: правила "
                                           "bankofamerica.com из встроенного каталога: «" +
                                           bank + "»"});
        // Its own entry, which is longer than its parent's.
        const Finished prepaid = copy.run({"--site", "prepaid.bankofamerica.com", "-l", "16"});
        EXPECT_EQ(prepaid.status, 0) << prepaid.err;
        EXPECT_TRUE(keepsRules(linesOf(prepaid.out).at(0),
                               setRulesOf(catalogueRules("prepaid.bankofamerica.com"))));
        EXPECT_EQ(prepaid.err, "");  // the line is for --verbose alone
    }
    const std::string list = copy.file("sites.json");
    writeBytes(list,
               "{\n"
               "  \"BankOfAmerica.com\": {\"password-rules\": \"minlength: 30; maxlength: 30; "
               "allowed: [ab];\"},\n"
               "  \"пример.рф\": {\"password-rules\": \"minlength: 5; maxlength: 5; allowed: "
               "digit;\"},\n"
               "  \"xn--bcher-kva.example\": {\"password-rules\": \"minlength: 4; maxlength: 4; "
               "allowed: [xy];\"}\n"
               "}\n");
    const struct {
        std::vector<std::string> args;
        const char* symbols;
        std::size_t length;
        std::string used;
    } cases[] = {
        {{"--site", "www.bankofamerica.com"},
         "ab",
         30,
         "сайт www.bankofamerica.com: правила bankofamerica.com из " + list + ", строка 2"},
        // The user's entry for the domain comes before the catalogue's for its subdomain.
        {{"--site", "prepaid.bankofamerica.com"},
         "ab",
         30,
         "сайт prepaid.bankofamerica.com: правила bankofamerica.com из " + list + ", строка 2"},
        {{"--site", "xn--e1afmkfd.xn--p1ai"},
         "0123456789",
         5,
         "сайт пример.рф (xn--e1afmkfd.xn--p1ai): правила пример.рф (xn--e1afmkfd.xn--p1ai) из " +
             list + ", строка 3"},
        {{"--site", "https://Вход.ПРИМЕР.рф/"},
         "0123456789",
         5,
         "сайт вход.пример.рф (xn--b1ae3a1a.xn--e1afmkfd.xn--p1ai): правила пример.рф "
         "(xn--e1afmkfd.xn--p1ai) из " +
             list + ", строка 3"},
        {{"--site", "bücher.example"},
         "xy",
         4,
         "сайт bücher.example (xn--bcher-kva.example): правила bücher.example "
         "(xn--bcher-kva.example) из " +
             list + ", строка 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-n", "50", "--verbose"});
        const Finished run = copy.run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        EXPECT_EQ(lines.size(), 50u);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.size(), c.length) << line;
            EXPECT_EQ(line.find_first_not_of(c.symbols), std::string::npos) << line;
        }
        const std::vector<std::string> err = linesOf(run.err);
        EXPECT_EQ(err.size(), 1u) << run.err;
        EXPECT_THAT(err.at(0), ::testing::StartsWith("orvik-gen: " + c.used + ": «"));
    }
    {
        SCOPED_TRACE("--sites names another list, in place of the one beside the program");
        const std::string other = copy.file("другие сайты.json");
        writeBytes(
            other,
            R"({"bankofamerica.com": {"password-rules": "allowed: [c]; minlength: 3; maxlength: 3"}})");
        const Finished run = copy.run({"--site", "bankofamerica.com", "--sites", other});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(linesOf(run.out), std::vector<std::string>{"ccc"});
        const Finished apple = copy.run({"--site", "apple.com", "--sites", other, "--verbose"});
        EXPECT_EQ(apple.status, 0) << apple.err;
        EXPECT_THAT(apple.err, ::testing::HasSubstr("из встроенного каталога"));
    }
}

// A list that is not of the format, an entry whose rules do not read, a site no list has and a
// name that is no site each end the run with status 2 and one line that says where and what;
// nothing is written on standard output.
TEST(OrvikGen, ASiteItCannotFindOrAListItCannotUseEndsItWithOneLine) {
    ProgramCopy copy;
    const std::string list = copy.file("sites.json");
    const std::string missing = copy.file("нет такого.json");
    const struct {
        const char* what;
        const char* json;  // the list beside the program, nullptr for none
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"a site no list has",
         nullptr,
         {"--site", "https://example.org/login"},
         "для сайта example.org нет правил ни в " + list +
             ", ни во встроенном каталоге: задайте их параметром --rules или добавьте сайт в "
             "этот список"},
        {"a Cyrillic site no list has",
         R"({"apple.com": {"password-rules": ""}})",
         {"--site", "Пример.РФ"},
         "для сайта пример.рф (xn--e1afmkfd.xn--p1ai) нет правил ни в " + list +
             ", ни во встроенном каталоге: задайте их параметром --rules или добавьте сайт в "
             "этот список"},
        {"an entry for its own domain alone",
         R"({"example.org": {"password-rules": "", "exact-domain-match-only": true}})",
         {"--site", "www.example.org"},
         "для сайта www.example.org нет правил ни в " + list +
             ", ни во встроенном каталоге: задайте их параметром --rules или добавьте сайт в "
             "этот список"},
        {"no site",
         nullptr,
         {"--site", "exa mple.com"},
         "--site: «exa mple.com» — не имя сайта: в нём бывают только буквы, цифры, дефисы и точки "
         "между непустыми частями, дефис — не с краю части"},
        {"no name at all",
         nullptr,
         {"--site", "https://"},
         "--site: «https://» — в этом адресе нет имени сайта"},
        {"a list named that is not there",
         nullptr,
         {"--site", "apple.com", "--sites", missing},
         "--sites: нет такого файла: " + missing},
        {"not JSON",
         "{\n  \"a.com\": {\"password-rules\": \"\"},\n}\n",
         {"--site", "apple.com"},
         list + ": строка 3: это не JSON"},
        {"not an object of sites",
         "\n[\"apple.com\"]",
         {"--site", "apple.com"},
         list + ": строка 2: список сайтов — объект JSON: {\"example.com\": {\"password-rules\": "
                "\"…\"}, …}"},
        {"rules as a number",
         "{\"a.com\": {\n  \"password-rules\": 8\n}}",
         {"--site", "a.com"},
         list + ": строка 2: сайт «a.com»: «password-rules» — строка в кавычках"},
        {"a member misspelt",
         "{\"a.com\": {\"password-rules\": \"\", \"exact\": true}}",
         {"--site", "a.com"},
         list + ": строка 1: сайт «a.com»: неизвестное поле «exact» (известны «password-rules» и "
                "«exact-domain-match-only»)"},
        {"a site twice",
         "{\"пример.рф\": {\"password-rules\": \"\"},\n \"xn--e1afmkfd.xn--p1ai\": "
         "{\"password-rules\": \"\"}}",
         {"--site", "apple.com"},
         list + ": строка 2: сайт «xn--e1afmkfd.xn--p1ai» уже задан в строке 1 как «пример.рф»"},
        {"rules that do not read, in an entry not asked for",
         "{\"a.com\": {\"password-rules\": \"\"},\n \"b.com\": {\"password-rules\": \"minlength: "
         "8; needed: digit;\"}}",
         {"--site", "a.com"},
         list + ": строка 2: сайт «b.com»: «needed: digit»: неизвестное свойство «needed» "
                "(известны minlength, maxlength, max-consecutive, required, allowed)"},
        {"rules a class typed contradicts",
         nullptr,
         {"--site", "apple.com", "-U"},
         "сайт apple.com: --no-upper не сочетается с «required: upper»: без прописных букв в этом "
         "наборе не остаётся ни одного символа"},
        {"rules no length keeps",
         R"({"a.com": {"password-rules": "minlength: 30; maxlength: 10"}})",
         {"--site", "a.com"},
         "сайт a.com: правилам не отвечает ни один пароль: для «minlength: 30» нужна длина не "
         "меньше 30, а «maxlength: 10» допускает длину не больше 10"},
        {"rules typed beside a site",
         nullptr,
         {"--site", "apple.com", "--rules", "minlength: 8"},
         "--site не сочетается с --rules: правила берутся либо из списка сайтов, либо из --rules"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(fsPath(list));
        if (c.json != nullptr)
            writeBytes(list, c.json);
        const Finished run = copy.run(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(linesOf(run.err), std::vector<std::string>{"orvik-gen: " + c.message});
    }
}

// Whatever lies where the list belongs: a list beside the program that cannot be read is the
// system's failure (status 1), one named with --sites that is no file the user's mistake (2);
// a list over the size limit is refused unread, one at it is read; no list is no error.
TEST(OrvikGen, ASiteListInPlaceOfWhichLiesSomethingElse) {
    const std::string head =
        R"({"apple.com": {"password-rules": "allowed: [q]; minlength: 2; maxlength: 2"}})";
    for (const HostileCase& row : hostileCases()) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(::testing::Message() << row.name << (named ? ", named" : ", beside"));
            ProgramCopy copy;
            const std::string path = copy.file("sites.json");
            makeHostile(row.kind, path, cli::kLargestSiteList, head);
            std::vector<std::string> args = {"--site", "apple.com"};
            if (named)
                args.insert(args.end(), {"--sites", path});
            const Finished run = copy.run(args);
            if (row.kind == Hostile::AtLimit) {
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(linesOf(run.out), std::vector<std::string>{"qq"});
                continue;
            }
            if (row.kind == Hostile::DanglingLink) {
                EXPECT_EQ(run.status, named ? 2 : 0) << run.err;
                continue;
            }
            const bool usage = named || row.kind == Hostile::OverLimit;
            EXPECT_EQ(run.status, usage ? 2 : 1);
            EXPECT_EQ(run.out, "");
            const std::vector<std::string> lines = linesOf(run.err);
            EXPECT_EQ(lines.size(), 1u) << run.err;
            EXPECT_THAT(lines.at(0),
                        ::testing::StartsWith("orvik-gen: " + path +
                                              (row.kind == Hostile::OverLimit
                                                   ? ": список сайтов больше 4 МиБ, не прочитан"
                                                   : ": список сайтов не прочитан: ")));
        }
    }
}

}  // namespace
}  // namespace orvik::testing
