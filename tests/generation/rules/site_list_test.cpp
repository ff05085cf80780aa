// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/site_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvik::generation {
namespace {

using Kind = SiteListError::Kind;

std::vector<SiteEntry> entriesOf(std::string_view json) {
    auto read = readSiteList(json);
    if (const auto* error = std::get_if<SiteListError>(&read)) {
        ADD_FAILURE() << json << ": refused at line " << error->line;
        return {};
    }
    return std::get<std::vector<SiteEntry>>(std::move(read));
}

TEST(SiteList, ReadsTheCataloguesFormat) {
    const std::vector<SiteEntry> entries = entriesOf(
        "\xEF\xBB\xBF{\n"
        "  \"Example.COM\": {\"password-rules\": \"minlength: 8;\"},\n"
        "  \"пример.рф\": {\n"
        "    \"exact-domain-match-only\": true,\n"
        "    \"password-rules\": \"required: digit;\"\n"
        "  },\n"
        "  \"xn--bcher-kva.example\": {\"password-rules\": \"\", \"exact-domain-match-only\": "
        "false}\n"
        "}\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Example.COM");
    EXPECT_EQ(entries[0].site.ascii, "example.com");
    EXPECT_EQ(entries[0].rules, "minlength: 8;");
    EXPECT_FALSE(entries[0].exactOnly);
    EXPECT_EQ(entries[0].line, 2);
    EXPECT_EQ(entries[1].site.ascii, "xn--e1afmkfd.xn--p1ai");
    EXPECT_EQ(entries[1].rules, "required: digit;");
    EXPECT_TRUE(entries[1].exactOnly);
    EXPECT_EQ(entries[1].line, 3);
    EXPECT_EQ(entries[2].site.unicode, "bücher.example");
    EXPECT_FALSE(entries[2].exactOnly);
    EXPECT_EQ(entries[2].line, 7);
    EXPECT_TRUE(entriesOf("{}").empty());
}

// Each fault is found where it stands, with the site and member it is in.
TEST(SiteList, SaysWhatIsWrongAndWhere) {
    const struct {
        const char* what;
        std::string json;
        Kind kind;
        int line;
        const char* site;
        const char* member;
    } cases[] = {
        {"empty", "", Kind::NotJson, 1, "", ""},
        {"blank", "\n\n  \n", Kind::NotJson, 1, "", ""},
        {"a comma too many", "{\n \"a.com\": {\"password-rules\": \"\"},\n}\n", Kind::NotJson, 3,
         "", ""},
        {"a quote left open at the end of its line",
         "{\n \"a.com\": {\"password-rules\": \"minlength: 8;}\n}\n", Kind::NotJson, 2, "", ""},
        {"cut short", "{\n \"a.com\": {\"password-rules\": \"x\"\n\n", Kind::NotJson, 2, "", ""},
        {"a byte that is not UTF-8", "{\n\n \"a\xFF.com\": {\"password-rules\": \"\"}}",
         Kind::NotJson, 3, "", ""},
        {"text after the list", "{}\n{}", Kind::NotJson, 2, "", ""},
        {"an array", "\n[{\"a.com\": {}}]", Kind::NotAnObject, 2, "", ""},
        {"a string", "\"a.com\"", Kind::NotAnObject, 1, "", ""},
        {"a number", "\n\n  42\n", Kind::NotAnObject, 3, "", ""},
        {"rules without their object", "{\n \"a.com\": \"minlength: 8\"\n}", Kind::EntryNotObject,
         2, "a.com", ""},
        {"a site without rules", "{\"a.com\": {\"password-rules\": \"\"},\n \"b.com\": {\n }\n}",
         Kind::NoRules, 2, "b.com", ""},
        {"rules that are a number", "{\"a.com\": {\n \"password-rules\": 8}}", Kind::NotText, 2,
         "a.com", "password-rules"},
        {"rules that are a list", "{\"a.com\": {\"password-rules\": [\"minlength: 8\"]}}",
         Kind::NotText, 1, "a.com", "password-rules"},
        {"exact-only as text",
         "{\"a.com\": {\"password-rules\": \"\",\n\n \"exact-domain-match-only\": \"true\"}}",
         Kind::NotTrueOrFalse, 3, "a.com", "exact-domain-match-only"},
        {"exact-only as null",
         "{\"a.com\": {\"password-rules\": \"\", \"exact-domain-match-only\": null}}",
         Kind::NotTrueOrFalse, 1, "a.com", "exact-domain-match-only"},
        {"a member misspelt",
         "{\"a.com\": {\"password-rules\": \"\",\n \"exact-domain-match-onyl\": true}}",
         Kind::UnknownMember, 2, "a.com", "exact-domain-match-onyl"},
        {"rules twice",
         "{\"a.com\": {\"password-rules\": \"\",\n \"password-rules\": \"minlength: 8\"}}",
         Kind::MemberTwice, 2, "a.com", "password-rules"},
        {"no site", "{\"\": {\"password-rules\": \"\"}}", Kind::NotASite, 1, "", ""},
        {"a name with a blank", "{\n\n\"a b.com\": {\"password-rules\": \"\"}}", Kind::NotASite, 3,
         "a b.com", ""},
        {"rules that do not read",
         "{\"a.com\": {\"password-rules\": \"\"},\n \"b.com\": {\"password-rules\": "
         "\"minlength: 8; needed: digit;\"}}",
         Kind::BadRules, 2, "b.com", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = readSiteList(c.json);
        ASSERT_TRUE(std::holds_alternative<SiteListError>(read));
        const SiteListError& error = std::get<SiteListError>(read);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.site, c.site);
        EXPECT_EQ(error.member, c.member);
    }
}

// However a second entry spells a site, it is the first one's again.
TEST(SiteList, RefusesASiteTwice) {
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"example.com", "example.com"},
        {"example.com", "Example.Com."},
        {"пример.рф", "xn--e1afmkfd.xn--p1ai"},
        {"XN--E1AFMKFD.xn--p1ai", "ПРИМЕР.рф"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " and " + c.second);
        const std::string json = std::string("{\n\"") + c.first +
                                 "\": {\"password-rules\": \"\"},\n\"other.org\": "
                                 "{\"password-rules\": \"\"},\n\"" +
                                 c.second + "\": {\"password-rules\": \"\"}\n}";
        const auto read = readSiteList(json);
        ASSERT_TRUE(std::holds_alternative<SiteListError>(read));
        const SiteListError& error = std::get<SiteListError>(read);
        EXPECT_EQ(error.kind, Kind::SiteTwice);
        EXPECT_EQ(error.line, 4);
        EXPECT_EQ(error.site, c.second);
        EXPECT_EQ(error.other, c.first);
        EXPECT_EQ(error.firstLine, 2);
    }
}

// A subdomain takes the longest parent that has an entry, unless that entry is for its own
// domain alone; then the next one up.
TEST(SiteList, FindsASiteOrItsLongestParent) {
    const std::vector<SiteEntry> entries = entriesOf(R"({
        "example.com": {"password-rules": "minlength: 1;"},
        "login.example.com": {"password-rules": "minlength: 2;"},
        "only.example.com": {"password-rules": "minlength: 3;", "exact-domain-match-only": true},
        "пример.рф": {"password-rules": "minlength: 4;"},
        "xn--bcher-kva.example": {"password-rules": "minlength: 5;"},
        "ample.com": {"password-rules": "minlength: 6;"}
    })");
    const struct {
        const char* typed;
        const char* found;  // the entry's rules, nullptr for none
    } cases[] = {
        {"example.com", "minlength: 1;"},
        {"https://WWW.Example.com./a?b=c", "minlength: 1;"},
        {"login.example.com", "minlength: 2;"},
        {"a.b.login.example.com", "minlength: 2;"},
        {"only.example.com", "minlength: 3;"},
        {"a.only.example.com", "minlength: 1;"},
        {"notexample.com", nullptr},  // a parent is a whole label, never a tail of one
        {"ample.com", "minlength: 6;"},
        {"com", nullptr},
        {"example.org", nullptr},
        {"вход.пример.рф", "minlength: 4;"},
        {"xn--e1afmkfd.xn--p1ai", "minlength: 4;"},
        {"www.bücher.example", "minlength: 5;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto named = siteName(c.typed);
        ASSERT_TRUE(std::holds_alternative<SiteName>(named));
        const SiteEntry* found = findSite(entries, std::get<SiteName>(named));
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr) << found->name;
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->rules, c.found);
        }
    }
}

}  // namespace
}  // namespace orvik::generation
