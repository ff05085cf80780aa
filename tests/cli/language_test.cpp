// SPDX-License-Identifier: GPL-3.0-or-later
// orvik-gen in the language the system names: its figures, messages and help, in English and,
// exactly as they always were, in Russian; what it reads and writes the same in both.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/in_language.h"
#include "tests/support/process.h"
#include "tests/support/russian_text.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {
namespace {

const std::string kProgram =
    utf8Of(fsPath(platform::joinPath(platform::programDirectory(), ORVIK_GEN_RELATIVE))
               .lexically_normal());

const std::vector<std::string> kEnglish = {"LANG=en_US.UTF-8"};
const std::vector<std::string> kRussian = {"LANG=ru_RU.UTF-8"};

Finished run(const std::vector<std::string>& args, const std::vector<std::string>& language) {
    return runProgram(kProgram, args, {}, languageVariables(language));
}

// The figures and the refusals, one case a row, in both languages; every line of the one is
// the other's, word for word, where the program said it in Russian before it spoke English.
TEST(OrvikGenLanguage, SaysItsFiguresAndMessagesInEachLanguage) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> english, russian;  // standard output, or error when refused
    } cases[] = {
        {{"--guesses"},
         0,
         {"24.97 bits — entropy", "18.90 bits — min-entropy",
          "23.64 — log2 of the expected number of guesses",
          "19.22 — log2 of the guesses that find one password in ten",
          "instantly — the expected time to guess it at 10^10 guesses a second",
          "instantly — the time to guess one password in ten"},
         {"24.97 бит — энтропия", "18.90 бит — минимальная энтропия",
          "23.64 — log2 среднего числа попыток подбора",
          "19.22 — log2 числа попыток, за которые угадан каждый десятый пароль",
          "мгновенно — среднее время подбора при 10^10 попыток в секунду",
          "мгновенно — время, за которое угадан каждый десятый пароль"}},
        // Times of other units, thousands apart in each language's way.
        {{"--guesses", "-m", "charset", "-l", "9", "-d"},
         0,
         {"52.68 bits — entropy", "52.60 bits — min-entropy",
          "51.61 — log2 of the expected number of guesses",
          "49.28 — log2 of the guesses that find one password in ten",
          "3 days — the expected time to guess it at 10^10 guesses a second",
          "19 hours — the time to guess one password in ten"},
         {"52.68 бит — энтропия", "52.60 бит — минимальная энтропия",
          "51.61 — log2 среднего числа попыток подбора",
          "49.28 — log2 числа попыток, за которые угадан каждый десятый пароль",
          "3 дня — среднее время подбора при 10^10 попыток в секунду",
          "19 часов — время, за которое угадан каждый десятый пароль"}},
        {{"--guesses", "-m", "charset", "-l", "13", "-d"},
         0,
         {"76.10 bits — entropy", "75.99 bits — min-entropy",
          "75.00 — log2 of the expected number of guesses",
          "72.66 — log2 of the guesses that find one password in ten",
          "120,378 years — the expected time to guess it at 10^10 guesses a second",
          "23,800 years — the time to guess one password in ten"},
         {"76.10 бит — энтропия", "75.99 бит — минимальная энтропия",
          "75.00 — log2 среднего числа попыток подбора",
          "72.66 — log2 числа попыток, за которые угадан каждый десятый пароль",
          "120\u00a0378 лет — среднее время подбора при 10^10 попыток в секунду",
          "23\u00a0800 лет — время, за которое угадан каждый десятый пароль"}},
        {{"-x"},
         2,
         {"orvik-gen: unknown or ambiguous option -x (the options: orvik-gen --help)"},
         {"orvik-gen: неизвестный или неоднозначный параметр -x (список параметров: orvik-gen "
          "--help)"}},
        {{"-l", "0"},
         2,
         {"orvik-gen: --length: takes a whole number from 1 to 999"},
         {"orvik-gen: --length: допустимые значения — целое число от 1 до 999"}},
        {{"-r", "2", "-d"},
         2,
         {"orvik-gen: --radius does not go with --digits: the first builds a password of groups "
          "of neighbouring keys, the second from a character set"},
         {"orvik-gen: --radius не сочетается с --digits: первый строит пароль из групп соседних "
          "клавиш, второй — из набора символов"}},
        {{"--rules", "minlength: 30; maxlength: 20"},
         2,
         {"orvik-gen: no password keeps the rules: “minlength: 30” needs a length of at least "
          "30, but “maxlength: 20” allows a length of at most 20"},
         {"orvik-gen: правилам не отвечает ни один пароль: для «minlength: 30» нужна длина не "
          "меньше 30, а «maxlength: 20» допускает длину не больше 20"}},
        {{"--rules", "required: upper; maxlength: x"},
         2,
         {"orvik-gen: “maxlength: x”: needs a whole number, not negative"},
         {"orvik-gen: «maxlength: x»: нужно целое неотрицательное число"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        for (const auto& [language, lines] :
             {std::pair{kEnglish, c.english}, std::pair{kRussian, c.russian},
              std::pair{std::vector<std::string>{"LANG=C"}, c.russian}}) {
            SCOPED_TRACE(language.front());
            const Finished done = run(c.args, language);
            EXPECT_EQ(done.status, c.status) << done.err;
            EXPECT_EQ(linesOf(c.status == 0 ? done.out : done.err), lines);
        }
    }
}

// The system's reason, the settings file's and the rules' words, --help: no Russian is left in
// English, and where LC_MESSAGES says English beside a Russian LANG, where a language has no
// catalogue, and on Windows where no variable names one, it is English too.
TEST(OrvikGenLanguage, LeavesNoRussianInEnglish) {
    TempDir dir;
    writeBytes(dir.file("orvik.ini"), "[GENERAL]\nPWDLEN=x\n");
    const std::vector<std::vector<std::string>> runs = {
        {"--help"},
        {"--settings", dir.file("orvik.ini"), "-n", "1"},
        {"--settings", dir.file("missing.ini")},
        {"--settings", dir.path()},
        {"--rules", "allowed: [ab]; max-consecutive: 0"},
        {"--no-look-alikes", "--rules", "allowed: [01lI]"},
        {"--specials", "ab"},
        {"-U", "--rules", "required: upper"},
        {"--count"},
    };
    const std::vector<std::vector<std::string>> englishes = {
        kEnglish,
        {"LANG=ru_RU.UTF-8", "LC_MESSAGES=en_US.UTF-8"},
        {"LANG=de_DE.UTF-8"},
#ifdef _WIN32
        {"LANG="},  // no variable: the interface language, which is Wine's English
#endif
    };
    for (const auto& english : englishes) {
        SCOPED_TRACE(english.back());
        for (const auto& args : runs) {
            SCOPED_TRACE(::testing::PrintToString(args));
            const Finished done = run(args, english);
            EXPECT_FALSE(done.out.empty() && done.err.empty());
            EXPECT_FALSE(hasCyrillic(done.out)) << done.out;
            EXPECT_FALSE(hasCyrillic(done.err)) << done.err;
        }
    }
    const std::vector<std::string> help = linesOf(run({"--help"}, kEnglish).out);
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help.front(), "Usage: orvik-gen [OPTION]...");
    using ::testing::StartsWith;
    EXPECT_THAT(help, ::testing::Contains(StartsWith("  -m, --mode MODE ")));
    EXPECT_THAT(help,
                ::testing::Contains(StartsWith("Exit status: 0: the passwords were written")));
    for (const std::string& line : help)
        EXPECT_LE(line.size(), 80u) << line;
}

// The settings file, the options' names and the numbers in both are read alike in every
// language, and the passwords' strength is written alike.
TEST(OrvikGenLanguage, ReadsAndWritesTheSameInEveryLanguage) {
    TempDir dir;
    writeBytes(dir.file("orvik.ini"),
               "[ORVIK]\nORVIK=0\n[GENERAL]\nPWDLEN=12\nDIG=1\nSSIM=1\nUR=1\n");
    const std::vector<std::string> args = {"--settings", dir.file("orvik.ini"), "-e", "-n",
                                           "3",          "--require-each"};
    std::vector<std::string> strengths;
    for (const auto& language : {kRussian, kEnglish, std::vector<std::string>{"LANG=C"}}) {
        const Finished done = run(args, language);
        EXPECT_EQ(done.status, 0) << done.err;
        const std::vector<std::string> lines = linesOf(done.out);
        ASSERT_EQ(lines.size(), 3u) << done.out;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find('\t'), 12u) << line;
            strengths.push_back(line.substr(13));
        }
    }
    EXPECT_THAT(strengths, ::testing::Each(::testing::Eq(strengths.front())));
    EXPECT_EQ(strengths.front().find_first_not_of("0123456789."), std::string::npos)
        << "a decimal point in every language: " << strengths.front();
}

}  // namespace
}  // namespace orvik::testing
