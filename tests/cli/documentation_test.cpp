// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/documentation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/said.h"
#include "base/symbol_set.h"
#include "cli/option_table.h"
#include "cli/options.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace orvik::cli {
namespace {

using orvik::testing::Finished;
using orvik::testing::linesOf;
using orvik::testing::runProgram;
using orvik::testing::TempDir;
using orvik::testing::writeBytes;

std::size_t characters(const std::string& line) {
    std::size_t count = 0;
    for (const char c : line)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Built by appends: GCC 12 misreads a concatenation from a one-character string as an
// overlapping copy.
std::string shortForm(const OptionEntry& entry) {
    std::string form(1, '-');
    form.push_back(static_cast<char>(entry.code));
    return form;
}

// Runs of blanks and line breaks as one blank, so that wrapped text reads as it was written.
std::string unwrapped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!out.empty() && out.back() != ' '))
            out.push_back(blank ? ' ' : c);
    }
    return out;
}

// The command line `args`, the program's name first, as the parser reads it.
Command parsed(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return parseCommand(static_cast<int>(args.size()), argv.data());
}

// What the parser takes, each page and script names: all made from one table.
TEST(Documentation, EveryOptionOfTheTableIsParsedHelpedPagedAndCompleted) {
    const std::string help = unwrapped(helpText());
    const std::string pages[] = {manPage(Language::English, "1.2.3"),
                                 manPage(Language::Russian, "1.2.3")};
    const std::string scripts[] = {bashCompletion(), zshCompletion(), fishCompletion()};
    for (const OptionEntry& entry : optionTable()) {
        const std::string name =
            entry.name != nullptr ? std::string("--").append(entry.name) : shortForm(entry);
        SCOPED_TRACE(name);
        std::vector<std::string> args = {"orvik-gen", name};
        if (entry.argument != nullptr)
            args.push_back(entry.words != nullptr ? "charset" : entry.file ? "x.ini" : "3");
        if (entry.code == kSiteList)
            args.insert(args.end(), {"--site", "example.com"});  // a list is read for a site
        const Command command = parsed(args);
        EXPECT_NE(command.action, Command::Action::UsageError) << command.error;

        EXPECT_NE(help.find(name), std::string::npos);
        EXPECT_NE(help.find(entry.russian), std::string::npos);
        std::string paged;  // as roff spells it: every '-' escaped
        for (const char c : name) {
            if (c == '-')
                paged.push_back('\\');
            paged.push_back(c);
        }
        for (const std::string& page : pages)
            EXPECT_NE(page.find(paged), std::string::npos) << page;
        EXPECT_NE(scripts[0].find(name), std::string::npos);
        EXPECT_NE(scripts[1].find(name + "["), std::string::npos);
        if (entry.name != nullptr) {
            EXPECT_NE(scripts[2].find(std::string(" -l ").append(entry.name)), std::string::npos);
        }
        if (entry.hasShort) {
            if (entry.name != nullptr) {
                EXPECT_NE(help.find(shortForm(entry) + ", " + name), std::string::npos);
            }
            EXPECT_NE(scripts[2].find(" -s " + shortForm(entry).substr(1) + " "),
                      std::string::npos);
        }
    }
}

// What --help and the pages say of the look-alikes is the set the builder leaves out.
TEST(Documentation, NamesEveryLookAlikeThatIsLeftOut) {
    const OptionEntry* row = optionRow(kNoLookAlikes);
    ASSERT_NE(row, nullptr);
    for (const std::string& text :
         {std::string(row->russian), std::string(base::textIn("en", base::said(row->russian)))}) {
        std::string listed;
        for (const char c : text.substr(text.find(": ") + 2)) {
            if (c != ' ')
                listed += c;
        }
        EXPECT_EQ(listed, base::kLookAlikes);
    }
    EXPECT_NE(helpText().find("0 O o 1 l I |"), std::string::npos);
}

TEST(Documentation, HelpLinesFitEightyColumnsAndTheManPagesCarryTheVersion) {
    for (const std::string& line : linesOf(helpText())) {
        EXPECT_LE(characters(line), 80u) << line;
    }
    EXPECT_THAT(manPage(Language::English, "1.2.3"),
                ::testing::StartsWith(".TH ORVIK\\-GEN 1 \"\" \"orvik 1.2.3\" \"User Commands\""));
    EXPECT_THAT(manPage(Language::Russian, "1.2.3"), ::testing::HasSubstr(".SH ПАРАМЕТРЫ"));
    // No line of a page may start a roff request by accident.
    for (const Language language : {Language::English, Language::Russian}) {
        for (const std::string& line : linesOf(manPage(language, "1"))) {
            if (!line.empty() && (line.front() == '.' || line.front() == '\'')) {
                const std::string request = line.substr(0, line.find(' '));
                EXPECT_THAT(request, ::testing::AnyOf(".TH", ".SH", ".TP", ".PP", ".B", ".BR"))
                    << line;
            }
        }
    }
}

// A line of a man page as the shell reads it: roff's escapes undone, words split at blanks
// outside single quotes.
std::vector<std::string> shellWords(std::string line) {
    for (std::size_t at; (at = line.find("\\-")) != std::string::npos;)
        line.erase(at, 1);
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char c : line) {
        if (c == '\'') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                words.push_back(std::exchange(word, {}));
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

// Every example of either page is a command line the program takes as it stands.
TEST(Documentation, TheExamplesOfBothPagesAreCommandsThatRun) {
    for (const auto& [language, heading] : {std::pair{Language::English, ".SH EXAMPLES"},
                                            std::pair{Language::Russian, ".SH ПРИМЕРЫ"}}) {
        const std::string page = manPage(language, "1");
        const std::size_t start = page.find(heading);
        ASSERT_NE(start, std::string::npos) << heading;
        const std::vector<std::string> lines =
            linesOf(page.substr(start, page.find("\n.SH", start + 1) - start));
        int examples = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] != ".TP")
                continue;
            std::string line = lines[i + 1];
            ASSERT_TRUE(line.starts_with("\\fB") && line.ends_with("\\fR")) << line;
            std::vector<std::string> args = shellWords(line.substr(3, line.size() - 6));
            SCOPED_TRACE(line);
            ASSERT_FALSE(args.empty());
            EXPECT_EQ(args.front(), "orvik-gen");
            const Command command = parsed(args);
            EXPECT_EQ(command.action, Command::Action::Generate) << command.error;
            ++examples;
        }
        EXPECT_GE(examples, 3);
    }
}

// Each system's help names the folders its users know.
TEST(Documentation, HelpNamesThisSystemsOwnFolders) {
    const std::string help = unwrapped(helpText());
#ifdef _WIN32
    EXPECT_THAT(help, ::testing::HasSubstr("%APPDATA%\\orvik\\orvik.ini"));
    EXPECT_THAT(help, ::testing::HasSubstr("%APPDATA%\\orvik\\sites.json"));
    EXPECT_THAT(help, ::testing::Not(::testing::HasSubstr("XDG")));
    EXPECT_THAT(help, ::testing::Not(::testing::HasSubstr("~/")));
#else
    EXPECT_THAT(help, ::testing::HasSubstr("$XDG_CONFIG_HOME/orvik/orvik.ini"));
    EXPECT_THAT(help, ::testing::HasSubstr("/etc/xdg/orvik/orvik.ini"));
    EXPECT_THAT(help, ::testing::HasSubstr("$XDG_CONFIG_HOME/orvik/sites.json"));
    EXPECT_THAT(help, ::testing::Not(::testing::HasSubstr("%APPDATA%")));
#endif
}

#ifndef _WIN32
// The bash script as bash runs it when Tab is pressed after the words given: what it offers,
// one word a line, sorted.
std::vector<std::string> bashOffers(const TempDir& dir, const std::string& words) {
    const std::string script = dir.file("orvik-gen.bash");
    writeBytes(script, bashCompletion());
    const Finished run =
        runProgram("/bin/bash", {"-c",
                                 "source \"$1\" && cd \"$2\" && COMP_WORDS=(" + words +
                                     ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && { _orvik_gen; "
                                     "printf '%s\\n' \"${COMPREPLY[@]}\"; }",
                                 "bash", script, dir.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> offers = linesOf(run.out);
    std::erase(offers, std::string());
    std::sort(offers.begin(), offers.end());
    return offers;
}
#endif

// A file name is one word to offer, blanks and Cyrillic letters and all; the argument words
// and the options are offered as before.
TEST(Documentation, BashCompletesFileNamesWithBlanksAsOneWord) {
#ifdef _WIN32
    GTEST_SKIP() << "bash completion is for the Linux install";
#else
    const TempDir dir;
    for (const char* name : {"my settings.ini", "my  two  blanks.ini", "мои настройки.ini"})
        writeBytes(dir.file(name), "");
    using ::testing::ElementsAre;
    EXPECT_THAT(bashOffers(dir, "orvik-gen --settings my"),
                ElementsAre("my  two  blanks.ini", "my settings.ini"));
    EXPECT_THAT(bashOffers(dir, "orvik-gen --settings мои"), ElementsAre("мои настройки.ini"));
    EXPECT_THAT(bashOffers(dir, "orvik-gen --mode c"), ElementsAre("charset"));
    EXPECT_THAT(bashOffers(dir, "orvik-gen --str"), ElementsAre("--strength"));
#endif
}

}  // namespace
}  // namespace orvik::cli
