// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"
#include "cli/documentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvik::cli {
namespace {

// Runs command lines through parseCommand and compares the result, written as one line of text,
// with the line a table row expects. parse builds the argument list, then describe or a lambda
// inside the test turns the Command into text with the help of shownValue, and SCOPED_TRACE names
// the row that failed. A usage error takes the place of the fields, so a row checks either a
// message or the settings. The messages are expected in Russian, so these tests need the source
// language in use. The last test reads the help and version texts instead.
Command parse(std::vector<std::string> args) {
    args.insert(args.begin(), "orvik-gen");
    std::vector<char*> argv;
    // The pointers lead into the strings that args owns, so args must not grow after this loop;
    // the program's name is inserted before it for that reason.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // Ends the list as a program's own argv ends, with a null pointer that the count passed below
    // leaves out.
    argv.push_back(nullptr);
    return parseCommand(static_cast<int>(args.size()), argv.data());
}

template <typename T>
std::string shownValue(const std::optional<T>& value) {
    // A dash means the option was not typed, which is not the same as a value of 0: -U gives u=0,
    // no option at all gives u=-.
    if (!value)
        return "-";
    // The branch is picked by type at compile time, so std::to_string is never compiled for a Mode
    // or a string, which it does not take.
    if constexpr (std::is_same_v<T, generation::Mode>)
        return *value == generation::Mode::Charset ? "charset" : "neighbourhood";
    else if constexpr (std::is_same_v<T, std::string>)
        return *value;
    else
        return std::to_string(*value);
}

// Every field in one line, so that a table row says all of what a command line sets.
std::string describe(const Command& command) {
    switch (command.action) {
        case Command::Action::Help:
            return "help";
        case Command::Action::Version:
            return "version";
        case Command::Action::UsageError:
            return "error: " + command.error;
        // Only this action goes on to the fields; the others have returned by now, so a row for
        // them says nothing about the options.
        case Command::Action::Generate:
            break;
    }
    const Options& o = command.options;
    const generation::Overrides& typed = o.settings;
    // The names, their order and the blanks are part of what the rows compare, so a field added
    // here has to be added to kNothing and to each row that lists the fields. The site and the
    // options of an even draw are not shown; their tests have lambdas for that.
    return "n=" + std::to_string(o.count) + " l=" + shownValue(typed.length) +
           " m=" + shownValue(typed.mode) + " r=" + shownValue(typed.radius) +
           " g=" + shownValue(typed.group) + " u=" + shownValue(typed.upper) +
           " d=" + shownValue(typed.digits) + " s=" + shownValue(typed.specials) +
           " f=" + shownValue(o.settingsFile) + " e=" + std::to_string(o.strength);
}

// Repeats a text and not a char, because a Cyrillic letter takes two bytes in UTF-8. In the row
// with 150 letters after "--", the cut keeps 49 characters in front, the two dashes among them, so
// 47 letters, the mark and 50 letters are left.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// One table row: the arguments without the program's name, which parse puts in front, and the
// whole line expected, in the form of whichever function describes the result in that test.
struct Case {
    std::vector<std::string> args;
    std::string expected;
};

// What an empty command line gives: one password, no strength, and the rest marked as not typed.
constexpr char kNothing[] = "n=1 l=- m=- r=- g=- u=- d=- s=- f=- e=0";

TEST(ParseCommand, ReadsEveryOptionAndRefusesWhatItCannotTake) {
    // The messages name the long option even where the row types the short one, so -n 0 is
    // reported as --count.
    const std::string count =
        "error: --count: допустимые значения — целое число от 1 до 1000000000";
    const std::string length = "error: --length: допустимые значения — целое число от 1 до 999";
    const std::string radius = "error: --radius: допустимые значения — целое число от 0 до 255";
    const std::string group = "error: --group: допустимые значения — целое число от 1 до 255";
    // Ends the messages for an unknown option, a stray argument and a value given to an option
    // that takes none, but not those for a value that is absent or out of range.
    const std::string help = " (список параметров: orvik-gen --help)";
    // A number is decimal digits and nothing else: a sign, a blank, a fraction, a trailing letter
    // or an empty text is refused with the same message as a number out of range.
    // 99999999999999999999 does not fit in 64 bits and must get that message too, not wrap round
    // to some accepted value. Leading zeros are allowed, so 007 is 7.
    const Case cases[] = {
        {{}, kNothing},
        {{"-n", "5"}, "n=5 l=- m=- r=- g=- u=- d=- s=- f=- e=0"},
        {{"--count=1000000000"}, "n=1000000000 l=- m=- r=- g=- u=- d=- s=- f=- e=0"},
        {{"-n", "0"}, count},
        {{"-n", "1000000001"}, count},
        {{"-n", "99999999999999999999"}, count},
        {{"-n", "-1"}, count},
        {{"-n", "+5"}, count},
        {{"-n", " 5"}, count},
        {{"-n", "5x"}, count},
        {{"-n", ""}, count},
        // The radius and group have only one mode: they choose it.
        {{"-l", "999", "-r", "0", "-g", "255"},
         "n=1 l=999 m=neighbourhood r=0 g=255 u=- d=- s=- f=- e=0"},
        {{"--length", "1"}, "n=1 l=1 m=- r=- g=- u=- d=- s=- f=- e=0"},
        {{"-l", "007"}, "n=1 l=7 m=- r=- g=- u=- d=- s=- f=- e=0"},
        {{"-l", "0"}, length},
        {{"-l", "1000"}, length},
        {{"-l", "1.5"}, length},
        {{"-l", "&H10"}, length},
        {{"-r", "256"}, radius},
        {{"-g", "0"}, group},
        {{"-g", "256"}, group},
        {{"-m", "charset"}, "n=1 l=- m=charset r=- g=- u=- d=- s=- f=- e=0"},
        {{"--mode=neighbourhood"}, "n=1 l=- m=neighbourhood r=- g=- u=- d=- s=- f=- e=0"},
        {{"-m", "neighborhood"}, "error: --mode: допустимые значения — neighbourhood или charset"},
        // The last of two contrary options wins; short options group.
        // Digits and specials only the character set has.
        {{"-u", "-U", "-D", "--digits", "-sS"}, "n=1 l=- m=charset r=- g=- u=0 d=1 s=0 f=- e=0"},
        {{"--no-upper", "--upper", "--no-specials"},
         "n=1 l=- m=charset r=- g=- u=1 d=- s=0 f=- e=0"},
        {{"-u", "-U"}, "n=1 l=- m=- r=- g=- u=0 d=- s=- f=- e=0"},
        {{"--settings", "my.ini", "-e"}, "n=1 l=- m=- r=- g=- u=- d=- s=- f=my.ini e=1"},
        {{"--settings="}, "error: --settings: нужен путь к файлу"},
        {{"--strength"}, "n=1 l=- m=- r=- g=- u=- d=- s=- f=- e=1"},
        // GNU long options may be shortened while they stay unambiguous.
        {{"--len", "5", "--str"}, "n=1 l=5 m=- r=- g=- u=- d=- s=- f=- e=1"},
        {{"-h"}, "help"},
        {{"--version"}, "version"},
        {{"-l"}, "error: --length: нужно значение"},
        {{"--group"}, "error: --group: нужно значение"},
        {{"--settings"}, "error: --settings: нужно значение"},
        {{"--bogus"}, "error: неизвестный или неоднозначный параметр --bogus" + help},
        {{"--no"}, "error: неизвестный или неоднозначный параметр --no" + help},
        {{"-x"}, "error: неизвестный или неоднозначный параметр -x" + help},
        {{"-n", "2", "extra"}, "error: лишний аргумент extra" + help},
        // A value for an option that takes none is named as such, long-only options too.
        {{"--strength=yes"}, "error: --strength: этот параметр не принимает значения" + help},
        {{"--help=x"}, "error: --help: этот параметр не принимает значения" + help},
        {{"--str=1"}, "error: --strength: этот параметр не принимает значения" + help},
        {{"--require-each=1"}, "error: --require-each: этот параметр не принимает значения" + help},
        // What the user typed is shown back without its control characters.
        {{"--\x1b[2J"}, "error: неизвестный или неоднозначный параметр --?[2J" + help},
        // A long text is cut in its middle to 100 characters, the cut marked, never inside a
        // letter of more than one byte.
        {{"-n", "2", std::string(120000, 'a')},
         "error: лишний аргумент " + std::string(49, 'a') + "…" + std::string(50, 'a') + help},
        {{"-n", "2", std::string(100, 'b')},
         "error: лишний аргумент " + std::string(100, 'b') + help},
        {{"--" + repeated("я", 150)},
         "error: неизвестный или неоднозначный параметр --" + repeated("я", 47) + "…" +
             repeated("я", 50) + help},
    };
    for (const auto& c : cases) {
        std::string line;
        // Takes at most 20 bytes of each argument, since one row has an argument of 120000 letters
        // that would flood the trace.
        for (const auto& arg : c.args)
            line.append("[").append(arg, 0, 20).append("]");
        SCOPED_TRACE(line);
        EXPECT_EQ(describe(parse(c.args)), c.expected);
    }
}

// The options of the character set's even draw, and what they do to the settings' switches.
TEST(ParseCommand, ReadsTheOptionsOfAnEvenDraw) {
    struct EvenCase {
        std::vector<std::string> args;
        std::string expected;
    };
    // Shows the switch for specials and the set of specials apart, as s and set. With --specials
    // "!@#" both are filled, s=1 and set=!@#, while -s alone gives s=1 and leaves set=-.
    auto describeEven = [](const Command& command) {
        if (command.action == Command::Action::UsageError)
            return "error: " + command.error;
        const Options& o = command.options;
        return "rules=" + shownValue(o.set.rules) + " set=" + shownValue(o.set.specials) +
               " s=" + shownValue(o.settings.specials) +
               " look=" + std::to_string(o.set.noLookAlikes) +
               " each=" + std::to_string(o.set.requireEach) +
               " even=" + std::to_string(o.set.any());
    };
    // An even draw is asked for by giving one of these options, even with an empty value: --rules=
    // gives even=1 with an empty rule text, but -s alone leaves even=0. Order matters for -S:
    // typed before --specials it is overridden, typed after it is an error.
    const EvenCase cases[] = {
        {{}, "rules=- set=- s=- look=0 each=0 even=0"},
        {{"--rules", "minlength: 8; required: upper"},
         "rules=minlength: 8; required: upper set=- s=- look=0 each=0 even=1"},
        {{"--rules="}, "rules= set=- s=- look=0 each=0 even=1"},
        // A set of specials turns them on, as -s does, and the last of the two wins.
        {{"--specials", "!@#"}, "rules=- set=!@# s=1 look=0 each=0 even=1"},
        // Leaving out the specials given is no choice the program can honour.
        {{"--specials=!@", "-S"}, "error: --no-specials не сочетается с --specials"},
        {{"-S", "--specials", "%"}, "rules=- set=% s=1 look=0 each=0 even=1"},
        {{"--no-look-alikes", "--require-each"}, "rules=- set=- s=- look=1 each=1 even=1"},
        {{"--no-look"}, "rules=- set=- s=- look=1 each=0 even=1"},
        {{"-s"}, "rules=- set=- s=1 look=0 each=0 even=0"},
        {{"--specials"}, "error: --specials: нужно значение"},
        {{"--rules"}, "error: --rules: нужно значение"},
        {{"-m", "charset", "--require-each"}, "rules=- set=- s=- look=0 each=1 even=1"},
        {{"-m", "neighbourhood", "--rules", "minlength: 4"},
         "error: --mode neighbourhood не сочетается с --rules: первый строит пароль из групп "
         "соседних клавиш, второй — из набора символов"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& arg : c.args)
            line.append("[").append(arg).append("]");
        SCOPED_TRACE(line);
        EXPECT_EQ(describeEven(parse(c.args)), c.expected);
    }
}

// An option that only one mode has chooses it where --mode does not; options of both modes, or
// of one with --mode the other, are refused naming both; a text given twice must not differ.
TEST(ParseCommand, OptionsOfOneModeChooseItAndTwoModesAreRefused) {
    // Of two options in conflict the neighbourhood one is named first, in whichever order they
    // were typed. Where --mode is one of the two, it comes first instead, as in the rows for -m
    // charset -g 3 and -s -m neighbourhood.
    const std::string both =
        "error: --radius не сочетается с --digits: первый строит пароль из "
        "групп соседних клавиш, второй — из набора символов";
    // -l and -u belong to both modes, so alone they leave m unset, while -r and -g choose
    // neighbourhood and the options of the character set choose charset. Switching something off
    // counts as well: -D -S give m=charset with d=0 and s=0. A repeated --rules or --specials
    // passes only with the same text, whereas a repeated number does not have to agree: -l 5 -l 7
    // gives 7.
    const Case cases[] = {
        {{"-n", "5", "-l", "20", "-D", "-S", "-e"},
         "n=5 l=20 m=charset r=- g=- u=- d=0 s=0 f=- e=1"},
        {{"-l", "20", "-d", "-s", "-u"}, "n=1 l=20 m=charset r=- g=- u=1 d=1 s=1 f=- e=0"},
        {{"-l", "16", "-g", "3", "-r", "1", "-u", "-e"},
         "n=1 l=16 m=neighbourhood r=1 g=3 u=1 d=- s=- f=- e=1"},
        {{"--no-look-alikes"}, "n=1 l=- m=charset r=- g=- u=- d=- s=- f=- e=0"},
        {{"--require-each"}, "n=1 l=- m=charset r=- g=- u=- d=- s=- f=- e=0"},
        {{"--specials", "#"}, "n=1 l=- m=charset r=- g=- u=- d=- s=1 f=- e=0"},
        {{"-d"}, "n=1 l=- m=charset r=- g=- u=- d=1 s=- f=- e=0"},
        {{"-l", "8", "-u"}, "n=1 l=8 m=- r=- g=- u=1 d=- s=- f=- e=0"},
        {{"-m", "charset", "-d"}, "n=1 l=- m=charset r=- g=- u=- d=1 s=- f=- e=0"},
        {{"-m", "neighbourhood", "-g", "4"}, "n=1 l=- m=neighbourhood r=- g=4 u=- d=- s=- f=- e=0"},
        {{"-r", "1", "-d"}, both},
        {{"-d", "-r", "1"}, both},
        {{"-g", "3", "--rules", "required: digit"},
         "error: --group не сочетается с --rules: первый строит пароль из групп соседних клавиш, "
         "второй — из набора символов"},
        {{"-m", "charset", "-g", "3"},
         "error: --mode charset не сочетается с --group: первый строит пароль из набора символов, "
         "второй — из групп соседних клавиш"},
        {{"-s", "-m", "neighbourhood"},
         "error: --mode neighbourhood не сочетается с -s: первый строит пароль из групп соседних "
         "клавиш, второй — из набора символов"},
        // A number given twice keeps the last.
        {{"-l", "5", "-l", "7"}, "n=1 l=7 m=- r=- g=- u=- d=- s=- f=- e=0"},
        {{"--rules", "required: upper", "--rules", "required: digit"},
         "error: --rules: задан дважды с разными значениями; второе не добавляется к первому, всё "
         "нужно задать одной строкой"},
        {{"--rules", "required: upper", "--rules=required: upper"},
         "n=1 l=- m=charset r=- g=- u=- d=- s=- f=- e=0"},
        {{"--specials", "#", "--specials", "%"},
         "error: --specials: задан дважды с разными значениями; второе не добавляется к первому, "
         "всё нужно задать одной строкой"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& arg : c.args)
            line.append("[").append(arg).append("]");
        SCOPED_TRACE(line);
        EXPECT_EQ(describe(parse(c.args)), c.expected);
    }
}

// A site's rules come from a list, which a site asks for; they are not typed beside it.
TEST(ParseCommand, ReadsASiteAndItsList) {
    // The mode is among the fields because --site chooses charset without -m being typed, and
    // --verbose alone must leave it unset.
    auto describeSite = [](const Command& command) {
        if (command.action == Command::Action::UsageError)
            return "error: " + command.error;
        const Options& o = command.options;
        return "site=" + shownValue(o.site) + " list=" + shownValue(o.siteList) +
               " verbose=" + std::to_string(o.verbose) + " m=" + shownValue(o.settings.mode) +
               " n=" + std::to_string(o.count) + " u=" + shownValue(o.settings.upper);
    };
    // The site is kept as typed, scheme, capitals and final slash included, so parsing does not
    // normalise it. --site with --rules gets one message in both orders. --sites is refused
    // without --site, but --verbose may stand alone. --sit begins both --site and --sites, so it
    // is ambiguous, while --site typed in full is an exact match and is taken.
    const Case cases[] = {
        {{}, "site=- list=- verbose=0 m=- n=1 u=-"},
        {{"--site", "https://Login.Example.com/", "-n", "3", "-U"},
         "site=https://Login.Example.com/ list=- verbose=0 m=charset n=3 u=0"},
        {{"--site=пример.рф", "--sites", "мои сайты.json", "--verbose"},
         "site=пример.рф list=мои сайты.json verbose=1 m=charset n=1 u=-"},
        {{"--verbose"}, "site=- list=- verbose=1 m=- n=1 u=-"},
        {{"--site", "a.com", "--rules", "minlength: 8"},
         "error: --site не сочетается с --rules: правила берутся либо из списка сайтов, либо из "
         "--rules"},
        {{"--rules", "minlength: 8", "--site", "a.com"},
         "error: --site не сочетается с --rules: правила берутся либо из списка сайтов, либо из "
         "--rules"},
        {{"--sites", "sites.json"}, "error: --sites: список сайтов читается только для --site"},
        {{"--site", "a.com", "--sites="}, "error: --sites: нужен путь к файлу"},
        {{"--site"}, "error: --site: нужно значение"},
        {{"--site", "a.com", "--site", "b.com"},
         "error: --site: задан дважды с разными значениями; второе не добавляется к первому, всё "
         "нужно задать одной строкой"},
        {{"--site", "a.com", "-r", "1"},
         "error: --radius не сочетается с --site: первый строит пароль из групп соседних клавиш, "
         "второй — из набора символов"},
        {{"--sit", "a.com"},
         "error: неизвестный или неоднозначный параметр --sit (список "
         "параметров: orvik-gen --help)"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& arg : c.args)
            line.append("[").append(arg).append("]");
        SCOPED_TRACE(line);
        EXPECT_EQ(describeSite(parse(c.args)), c.expected);
    }
}

TEST(ParseCommand, HelpNamesEveryOptionAndSaysTheNeighbourhoodFigureIsABound) {
    std::string text;  // the lines joined, so that a phrase may span a break
    for (const char c : helpText()) {
        // A line break becomes a blank and the indent after it is then dropped, so a phrase broken
        // as "нижняя", line break, four blanks, "оценка" reads "нижняя оценка" and the search
        // below finds it.
        if (c != ' ' || (!text.empty() && text.back() != ' '))
            text += c == '\n' ? ' ' : c;
    }
    // "-s " is looked for with its blank, because a bare "-s" would also be found inside --site or
    // --settings.
    for (const char* option :
         {"--count",    "--length",      "--mode",    "--radius",         "--group",
          "--upper",    "--no-upper",    "--digits",  "--no-digits",      "-s ",
          "--specials", "--no-specials", "--rules",   "--no-look-alikes", "--require-each",
          "--site",     "--sites",       "--verbose", "--settings",       "--strength",
          "--help",     "--version"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    EXPECT_NE(text.find("нижняя оценка"), std::string::npos);
    // rfind from position 0 can match only at the very start, so this asks for a prefix and leaves
    // the version after it open.
    EXPECT_EQ(versionText().rfind("orvik-gen ", 0), 0u);
}

}  // namespace
}  // namespace orvik::cli
