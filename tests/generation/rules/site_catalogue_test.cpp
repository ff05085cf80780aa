// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/site_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generation/random/compact_choices.h"
#include "generation/random/random.h"
#include "generation/rules/rules_builder.h"
#include "generation/rules/set_rules.h"
#include "generation/rules/site_list.h"
#include "tests/support/keeps_rules.h"
#include "tests/support/recording_random.h"

namespace orvik::generation {
namespace {

// Every entry of the catalogue the program carries is read, and draws passwords that keep its
// rules at the default length and at both ends of its range, so that a refresh that brings a
// rule the reader cannot take, or one it misreads, fails here.
TEST(SiteCatalogue, EveryEntryReadsAndDrawsPasswordsThatKeepItsRules) {
    const std::string_view json = siteCatalogue();
    const auto read = readSiteList(json);
    ASSERT_TRUE(std::holds_alternative<std::vector<SiteEntry>>(read))
        << "line " << std::get<SiteListError>(read).line << ", "
        << std::get<SiteListError>(read).site << ": "
        << std::get<SiteListError>(read).rules.message;
    const auto& entries = std::get<std::vector<SiteEntry>>(read);
    // Each entry holds the member once, so the text itself says how many there are.
    std::size_t members = 0;
    for (std::size_t at = json.find("\"password-rules\""); at != std::string_view::npos;
         at = json.find("\"password-rules\"", at + 1))
        ++members;
    EXPECT_EQ(entries.size(), members);
    EXPECT_GT(entries.size(), 400u);

    SecureRandom random(testing::testKey(37));
    CompactChoices choices(random);
    for (const SiteEntry& entry : entries) {
        SCOPED_TRACE(entry.name + ": " + entry.rules);
        const auto parsed = parsePasswordRules(entry.rules);
        ASSERT_TRUE(std::holds_alternative<PasswordRules>(parsed));
        const PasswordRules& written = std::get<PasswordRules>(parsed);
        const auto made = setRules(written, {});
        ASSERT_TRUE(std::holds_alternative<SetRules>(made)) << std::get<RulesError>(made).message;
        const SetRules& rules = std::get<SetRules>(made);
        // What the site wrote, apart from what the reader made of it.
        const SetRules asWritten{.symbols = written.allowed,
                                 .required = written.required,
                                 .maxConsecutive = written.maxConsecutive.value_or(0)};
        const int longest = std::min(rules.maxLength, 64);
        for (const int length : {defaultLength(rules), rules.minLength, longest}) {
            SCOPED_TRACE(length);
            ASSERT_FALSE(lengthError(rules, length));
            EXPECT_GE(length, written.minLength);
            EXPECT_LE(length, written.maxLength.value_or(length));
            const RulesBuilder builder(rules, length);
            std::string password;
            int broken = 0;
            for (int i = 0; i < 200; ++i) {
                password.clear();
                builder.build(choices, password);
                const bool kept = password.size() == static_cast<std::size_t>(length) &&
                                  testing::keepsRules(password, asWritten) &&
                                  testing::keepsRules(password, rules);
                broken += kept ? 0 : 1;
            }
            EXPECT_EQ(broken, 0);
        }
    }
}

}  // namespace
}  // namespace orvik::generation
