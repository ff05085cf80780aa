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

// Checks how Russian source texts become texts of another language: the plural rules, counted
// texts, the choice of a language and the catalogue lookup itself. The tests that drive a rule or
// a Catalogue directly fetch the built-in one by its language code with builtIn. The others go
// through the calls a program makes, and where those depend on the language in use, an InLanguage
// held as a local sets it for the lines after it.
const BuiltInCatalogue& builtIn(std::string_view language) {
    for (const BuiltInCatalogue& built : builtInCatalogues()) {
        if (built.language == language)
            return built;
    }
    ADD_FAILURE() << "no catalogue for " << language;
    // ADD_FAILURE records the failure without leaving the function, and a reference must still be
    // returned, so the caller goes on with the first catalogue.
    return builtInCatalogues().front();
}

// Each built-in catalogue's plural rule, compiled from its header, picks the form its language
// uses.
TEST(PluralRule, FollowsEachLanguagesRule) {
    // In Russian the last two digits decide, not the last alone: 21 takes form 0 as 1 does and 22
    // takes form 1 as 2 does, but 11, 12, 111 and 112 take form 2.
    const struct {
        std::string_view language;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> forms;  // n, form
    } rules[] = {
        {"en", {{0, 1}, {1, 0}, {2, 1}, {21, 1}, {1'000'001, 1}}},
        {"ru",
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
    };
    for (const auto& [language, forms] : rules) {
        const PluralRule rule = builtIn(language).rule;
        // Ends the test on a null rule, because the loop below would call through it.
        ASSERT_NE(rule, nullptr) << language;
        for (const auto& [n, form] : forms)
            EXPECT_EQ(rule(n), form) << language << " for " << n;
    }
}

// "1 бит, 2 бита, 5 бит" with the three forms Russian has, from its own catalogue.
TEST(Counted, AgreesWithTheCountInEachLanguage) {
    // The source gives two texts, for one and for many. The form for 2 to 4, such as "2 бита", is
    // in neither of them and has to come from the Russian catalogue.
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
        // Made anew for each row, since counted takes no language and goes by the one in use.
        const InLanguage language(row.language);
        EXPECT_EQ(counted(row.said, row.count), row.text) << row.language << " " << row.count;
    }
}

TEST(Said, GivesTheCatalogueOfTheLanguageInUseAndTheSourceWhereItHasNone) {
    constexpr Said kInstantly = said("мгновенно");
    constexpr Said kNowhere = said("этого текста нет ни в одном каталоге");
    // Holds only while no language is in force, so a choice left behind by an earlier test in the
    // same process would fail here.
    EXPECT_EQ(languageInUse(), "ru") << "the source, until the program chooses";
    EXPECT_EQ(text(kInstantly), "мгновенно");
    {
        const InLanguage english("en");
        EXPECT_EQ(languageInUse(), "en");
        EXPECT_EQ(text(kInstantly), "instantly");
        // With no English entry the source text comes back unchanged, not an empty text.
        EXPECT_EQ(text(kNowhere), kNowhere.russian);
        EXPECT_EQ(filled(said("вывод не записан: {}"), {"x"}), "output not written: x");
        EXPECT_EQ(textIn("ru", kInstantly), "мгновенно") << "whatever the one in use";
    }
    EXPECT_EQ(textIn("en", kInstantly), "instantly");
    // A text with forms found by its first form alone, not as a text of its own.
    EXPECT_EQ(textIn("en", said("{} день")), "{} день");
    EXPECT_THAT(builtInLanguages(), ::testing::UnorderedElementsAre("en", "ru"));
}

// Region, encoding and modifier do not hinder a match: ru_UA.KOI8-U@euro still gives ru. The order
// of the list decides between two known languages, so en before ru gives en.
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

// A text is found by its source and, where it has forms, its count; nothing else finds it.
TEST(Catalogue, FindsATextByItsSourceAndItsForms) {
    const BuiltInCatalogue& english = builtIn("en");
    const Catalogue whole(english.translations, english.rule);
    EXPECT_EQ(whole.find("мгновенно"), std::optional<std::string_view>("instantly"));
    EXPECT_EQ(whole.find("{} день", 1), std::optional<std::string_view>("{} day"));
    EXPECT_EQ(whole.find("{} день", 2), std::optional<std::string_view>("{} days"));
    EXPECT_EQ(whole.find("{} день"), std::nullopt) << "a text with forms needs its count";
    EXPECT_EQ(whole.find("мгновенно", 2), std::nullopt) << "a text without forms has no count";
    EXPECT_EQ(whole.find("{} дней", 2), std::nullopt) << "known by its first form alone";
    EXPECT_EQ(whole.find("нет такого"), std::nullopt);
    EXPECT_EQ(whole.find("мгновенн"), std::nullopt) << "a text's beginning is not the text";

    // Forms past those the catalogue holds, which a rule that disagrees with it would ask for.
    const Translation two[] = {{"{} день", 0, "{} day"}, {"{} день", 1, "{} days"}};
    // This rule returns the count itself as the form. Count 1 finds the second text, while 2 and
    // 2^40 lie past the last. The large one also needs the form compared at full width: cut to 32
    // bits it would be 0 and find "{} day".
    const Catalogue disagreeing(two, [](std::uint64_t n) -> std::uint64_t { return n; });
    EXPECT_EQ(disagreeing.find("{} день", 1), std::optional<std::string_view>("{} days"));
    EXPECT_EQ(disagreeing.find("{} день", 2), std::nullopt);
    EXPECT_EQ(disagreeing.find("{} день", std::uint64_t{1} << 40), std::nullopt);

    // Built with neither texts nor a rule, so a lookup by count must give nullopt without needing
    // one.
    const Catalogue none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.find("мгновенно"), std::nullopt);
    EXPECT_EQ(none.find("{} день", 1), std::nullopt);
}

}  // namespace
}  // namespace orvik::base
