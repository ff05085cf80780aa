// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/said.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/catalogue.h"
#include "tests/support/in_language.h"

namespace orvik::base {
namespace {

using testing::InLanguage;

constexpr std::string_view kEnglish = "n != 1";
constexpr std::string_view kRussian =
    "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
// Polish, whose rule nests a comparison the others lack.
constexpr std::string_view kPolish =
    "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";

// The rules as the catalogues' headers write them, gettext's grammar in full.
TEST(PluralForm, FollowsEachLanguagesRule) {
    const struct {
        std::string_view rule;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> forms;  // n, form
    } rules[] = {
        {kEnglish, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {kRussian,
         {{0, 2},
          {1, 0},
          {2, 1},
          {4, 1},
          {5, 2},
          {11, 2},
          {12, 2},
          {14, 2},
          {21, 0},
          {22, 1},
          {111, 2},
          {112, 2},
          {122, 1},
          {1003, 1},
          {6381, 0}}},
        {kPolish, {{1, 0}, {2, 1}, {5, 2}, {21, 2}, {22, 1}}},
        {"n > 1", {{0, 0}, {1, 0}, {2, 1}}},  // French
        {"0", {{1, 0}, {7, 0}}},              // one form for every count
        // Precedence and the operators no catalogue here uses.
        {"n*2+1 - n/2 == 6 ? 1 : 0", {{2, 0}, {3, 1}}},
        {"!(n <= 3) || n >= 10", {{3, 0}, {4, 1}, {10, 1}}},
        {"n<2 ? 0 : n>2 ? 2 : 1", {{1, 0}, {2, 1}, {3, 2}}},
    };
    for (const auto& [rule, forms] : rules) {
        for (const auto& [n, form] : forms)
            EXPECT_EQ(pluralForm(rule, n), std::optional(form)) << rule << " for " << n;
    }
}

TEST(PluralForm, RefusesWhatGettextWouldNotRead) {
    for (const std::string_view rule :
         {"", "n %", "(n != 1", "n != 1)", "x", "n ? 1", "1 / 0", "n % (n - n)", "n != 1;"})
        EXPECT_EQ(pluralForm(rule, 3), std::nullopt) << rule;
}

// "1 бит, 2 бита, 5 бит" with the three forms Russian has, from its own catalogue.
TEST(Counted, AgreesWithTheCountInEachLanguage) {
    constexpr SaidCounted kBits = saidCounted("{} бит", "{} бит");
    constexpr SaidCounted kDays = saidCounted("{} день", "{} дней");
    const struct {
        const char* language;
        SaidCounted said;
        std::uint64_t count;
        const char* text;
    } rows[] = {
        {"ru", kBits, 1, "1 бит"},
        {"ru", kBits, 2, "2 бита"},
        {"ru", kBits, 5, "5 бит"},
        {"ru", kBits, 21, "21 бит"},
        {"ru", kBits, 22, "22 бита"},
        {"ru", kBits, 0, "0 бит"},
        {"ru", kDays, 3, "3 дня"},
        {"ru", kDays, 21, "21 день"},
        {"ru", kDays, 11, "11 дней"},
        {"en", kBits, 1, "1 bit"},
        {"en", kBits, 2, "2 bits"},
        {"en", kBits, 0, "0 bits"},
        {"en", kBits, 21, "21 bits"},
        {"en", kDays, 3, "3 days"},
        {"en", kDays, 1, "1 day"},
        // Thousands apart from five digits on, as each language writes them.
        {"ru", kDays, 12345, "12\u00a0345 дней"},
        {"en", kDays, 12345, "12,345 days"},
        {"en", kDays, 1000000, "1,000,000 days"},
        {"en", kDays, 1003, "1003 days"},
    };
    for (const auto& row : rows) {
        const InLanguage language(row.language);
        EXPECT_EQ(counted(row.said, row.count), row.text) << row.language << " " << row.count;
    }
}

TEST(Said, GivesTheCatalogueOfTheLanguageInUseAndTheSourceWhereItHasNone) {
    constexpr Said kInstantly = said("мгновенно");
    constexpr Said kNowhere = said("этого текста нет ни в одном каталоге");
    EXPECT_EQ(languageInUse(), "ru") << "the source, until the program chooses";
    EXPECT_EQ(text(kInstantly), "мгновенно");
    {
        const InLanguage english("en");
        EXPECT_EQ(languageInUse(), "en");
        EXPECT_EQ(text(kInstantly), "instantly");
        EXPECT_EQ(text(kNowhere), kNowhere.russian);
        EXPECT_EQ(filled(said("вывод не записан: {}"), {"x"}), "output not written: x");
        EXPECT_EQ(textIn("ru", kInstantly), "мгновенно") << "whatever the one in use";
    }
    EXPECT_EQ(textIn("en", kInstantly), "instantly");
    // A text with forms found by its first form alone, not as a text of its own.
    EXPECT_EQ(textIn("en", said("{} день")), "{} день");
    EXPECT_THAT(builtInLanguages(), ::testing::UnorderedElementsAre("en", "ru"));
}

TEST(ChooseLanguage, TakesTheFirstWithACatalogueAndEnglishForTheRest) {
    const struct {
        std::vector<std::string> preferred;
        std::string_view chosen;
    } rows[] = {
        {{}, "ru"},  // no language set: the source
        {{"ru_RU.UTF-8"}, "ru"},
        {{"en_US.UTF-8"}, "en"},
        {{"en-GB"}, "en"},
        {{"EN_us"}, "en"},
        {{"ru-RU"}, "ru"},
        {{"ru_UA.KOI8-U@euro"}, "ru"},
        {{"de_DE.UTF-8"}, "en"},  // no catalogue: English
        {{"pt_BR"}, "en"},
        {{"de", "ru_RU.UTF-8"}, "ru"},  // LANGUAGE's list first, then the locale
        {{"de", "fr", "en_US.UTF-8"}, "en"},
        {{"en", "ru"}, "en"},
    };
    for (const auto& [preferred, chosen] : rows) {
        SCOPED_TRACE(::testing::PrintToString(preferred));
        EXPECT_EQ(chooseLanguage(preferred), chosen);
    }
}

// What msgfmt wrote is read where it lies; anything else is an empty catalogue.
TEST(Catalogue, ReadsMsgfmtsCatalogueAndNothingElse) {
    std::span<const unsigned char> english;
    for (const BuiltInCatalogue& built : builtInCatalogues()) {
        if (built.language == "en")
            english = built.mo;
    }
    ASSERT_FALSE(english.empty());
    const Catalogue whole(english);
    EXPECT_EQ(whole.find("мгновенно"), std::optional<std::string_view>("instantly"));
    EXPECT_EQ(whole.find("{} день", 2), std::optional<std::string_view>("{} days"));
    EXPECT_EQ(whole.find("{} день"), std::nullopt) << "a text with forms needs its count";
    EXPECT_EQ(whole.find("мгновенно", 2), std::nullopt) << "a text without forms has no count";
    EXPECT_EQ(whole.find("нет такого"), std::nullopt);

    const std::vector<unsigned char> notOne = {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 't'};
    for (const std::span<const unsigned char> bytes :
         {std::span<const unsigned char>(), std::span<const unsigned char>(notOne),
          english.first(27)}) {
        const Catalogue broken(bytes);
        EXPECT_TRUE(broken.empty()) << bytes.size() << " bytes";
        EXPECT_EQ(broken.find("мгновенно"), std::nullopt) << bytes.size() << " bytes";
        EXPECT_EQ(broken.find("{} день", 1), std::nullopt) << bytes.size() << " bytes";
    }
    // Cut short, it reads nothing past its end and gives no text but the right one.
    const Catalogue cut(english.first(english.size() / 2));
    for (const char* source : {"мгновенно", "больше миллиона лет", "Файл не найден", "Канал закрыт",
                               "вывод не записан: {}", "Неверный параметр"}) {
        const auto found = cut.find(source);
        EXPECT_TRUE(!found || found == whole.find(source)) << source;
    }
}

}  // namespace
}  // namespace orvik::base
