// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/environment.h"

namespace orvik::platform {
namespace {

using testing::WithVariables;
using Value = std::optional<std::string>;

struct Environment {
    const char* what;
    Value language, all, messages, lang;
    std::vector<std::string> languages;
};

// The variables as a desktop's programs read them, each row the whole of the four: what they
// name, most wanted first, or nothing in the C locale. Both systems read them alike.
TEST(UserLanguages, AreWhatTheVariablesName) {
    const Environment rows[] = {
        {"LANG alone", {}, {}, {}, "en_US.UTF-8", {"en_US.UTF-8"}},
        {"Russian", {}, {}, {}, "ru_RU.UTF-8", {"ru_RU.UTF-8"}},
        {"LC_MESSAGES before LANG", {}, {}, "en_US.UTF-8", "ru_RU.UTF-8", {"en_US.UTF-8"}},
        {"LC_ALL before both", {}, "de_DE.UTF-8", "en_US.UTF-8", "ru_RU.UTF-8", {"de_DE.UTF-8"}},
        {"an empty LC_ALL is no LC_ALL", {}, "", "en_US.UTF-8", "ru_RU.UTF-8", {"en_US.UTF-8"}},
        {"LANGUAGE's list first",
         "de:en_GB::fr",
         {},
         {},
         "ru_RU.UTF-8",
         {"de", "en_GB", "fr", "ru_RU.UTF-8"}},
        {"the C locale", {}, {}, {}, "C", {}},
        {"C.UTF-8", {}, {}, {}, "C.UTF-8", {}},
        {"POSIX", {}, "POSIX", {}, "en_US.UTF-8", {}},
        {"LANGUAGE is not read in the C locale", "en", "C.UTF-8", {}, {}, {}},
        {"LC_MESSAGES=C beside an English LANG", {}, {}, "C", "en_US.UTF-8", {}},
    };
    for (const Environment& row : rows) {
        SCOPED_TRACE(row.what);
        const WithVariables set({{"LANGUAGE", row.language},
                                 {"LC_ALL", row.all},
                                 {"LC_MESSAGES", row.messages},
                                 {"LANG", row.lang}});
        EXPECT_EQ(userLanguages(), row.languages);
    }
}

// Where no variable names a language, Linux is in the C locale, and Windows has the user's
// interface languages, which Wine takes from the locale it starts in (its C is English).
TEST(UserLanguages, WithoutAVariableAreTheSystemsOwn) {
    const WithVariables none(
        {{"LANGUAGE", "de"}, {"LC_ALL", {}}, {"LC_MESSAGES", ""}, {"LANG", {}}});
    const std::vector<std::string> languages = userLanguages();
#ifdef _WIN32
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "en-US") << "Wine started in the C locale";
#else
    EXPECT_THAT(languages, ::testing::IsEmpty());
#endif
}

}  // namespace
}  // namespace orvik::platform
