// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/site_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvik::generation {
namespace {

// What a user pastes from the address bar comes down to the host the lists key by.
TEST(SiteName, IsTheHostOfWhatIsTyped) {
    const struct {
        const char* typed;
        const char* host;
    } cases[] = {
        {"https://Login.Example.com./path?q=1", "Login.Example.com"},
        {"  example.com\n", "example.com"},
        {"http://user:secret@example.com:8443/a#b", "example.com"},
        {"example.com:443", "example.com"},
        {"example.com:", "example.com"},
        {"//example.com/x", "example.com"},
        {"example.com?next=https://other.org/", "example.com"},
        {"example.com#top", "example.com"},
        {"git+ssh://example.com/repo", "example.com"},
        {"https://пример.рф/вход", "пример.рф"},
        {"example.com:www", "example.com:www"},  // no port: left for the check to refuse
        {"https://", ""},
        {".", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(hostOf(c.typed), c.host);
    }
}

TEST(SiteName, IsOneFormForEveryWayOfWritingIt) {
    const struct {
        const char* typed;
        const char* ascii;
        const char* unicode;
    } cases[] = {
        {"https://Login.Example.com./path?q=1", "login.example.com", "login.example.com"},
        {"EXAMPLE.COM", "example.com", "example.com"},
        {"пример.рф", "xn--e1afmkfd.xn--p1ai", "пример.рф"},
        {"https://ПРИМЕР.РФ./", "xn--e1afmkfd.xn--p1ai", "пример.рф"},
        {"XN--E1AFMKFD.XN--P1AI", "xn--e1afmkfd.xn--p1ai", "пример.рф"},
        {"вход.example.com", "xn--b1ae3a1a.example.com", "вход.example.com"},
        {"_dmarc.example.com", "_dmarc.example.com", "_dmarc.example.com"},
        {"localhost", "localhost", "localhost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto named = siteName(c.typed);
        ASSERT_TRUE(std::holds_alternative<SiteName>(named));
        EXPECT_EQ(std::get<SiteName>(named).ascii, c.ascii);
        EXPECT_EQ(std::get<SiteName>(named).unicode, c.unicode);
    }
}

TEST(SiteName, RefusesWhatNamesNoSite) {
    const std::string longLabel(64, 'a');
    std::string longName;
    for (int i = 0; i < 4; ++i)
        longName += std::string(63, 'a') + ".";
    longName += "com";  // 4 * 64 + 3 = 259 symbols
    const struct {
        std::string typed;
        SiteNameFault fault;
    } cases[] = {
        {"", SiteNameFault::Empty},
        {"   ", SiteNameFault::Empty},
        {"https:///path", SiteNameFault::Empty},
        {"example..com", SiteNameFault::NotAHost},
        {".example.com", SiteNameFault::NotAHost},
        {"пример..рф", SiteNameFault::NotAHost},
        {"exa mple.com", SiteNameFault::NotAHost},
        {"example.com:www", SiteNameFault::NotAHost},
        {"[::1]", SiteNameFault::NotAHost},
        {"-example.com", SiteNameFault::NotAHost},
        {"example-.com", SiteNameFault::NotAHost},
        {"exam%70le.com", SiteNameFault::NotAHost},
        {longLabel + ".com", SiteNameFault::NotAHost},
        {longName, SiteNameFault::NotAHost},
        {"a\u0378.com", SiteNameFault::Idna},
        {"xn--zz.com", SiteNameFault::Idna},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto named = siteName(c.typed);
        ASSERT_TRUE(std::holds_alternative<SiteNameFault>(named));
        EXPECT_EQ(std::get<SiteNameFault>(named), c.fault);
    }
}

TEST(SiteName, HasItsParentsLongestFirst) {
    EXPECT_EQ(siteAndParents("a.login.example.com"),
              (std::vector<std::string_view>{"a.login.example.com", "login.example.com",
                                             "example.com", "com"}));
    EXPECT_EQ(siteAndParents("localhost"), std::vector<std::string_view>{"localhost"});
}

}  // namespace
}  // namespace orvik::generation
