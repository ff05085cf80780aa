// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/idna.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvik::platform {
namespace {

// The same names through libidn2 on Linux and IdnToAscii / IdnToUnicode on Windows (Wine's
// under test): a site typed in its own script must meet the catalogue's ASCII form. Where the
// two differ (Windows keeps IDNA 2003's symbols, ☃.net, and its mapping of ß to ss), nothing is
// asked: both sides of a lookup are mapped by the same system.
TEST(Idna, TakesDomainsBothWays) {
    const struct {
        const char* unicode;
        std::optional<std::string> ascii;
    } cases[] = {
        {"пример.рф", "xn--e1afmkfd.xn--p1ai"},
        {"ПРИМЕР.РФ", "xn--e1afmkfd.xn--p1ai"},  // capitals folded, as a lookup maps them
        {"bücher.example", "xn--bcher-kva.example"},
        {"例え.テスト", "xn--r8jz45g.xn--zckzah"},
        {"example.com", "example.com"},
        {"a\u0378.com", std::nullopt},  // a code point Unicode has not assigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unicode);
        EXPECT_EQ(asciiDomain(c.unicode), c.ascii);
    }
    const struct {
        const char* ascii;
        std::optional<std::string> unicode;
    } back[] = {
        {"xn--e1afmkfd.xn--p1ai", "пример.рф"},
        {"xn--bcher-kva.example", "bücher.example"},
        {"login.example.com", "login.example.com"},
        {"xn--zz.com", std::nullopt},  // no punycode
    };
    for (const auto& c : back) {
        SCOPED_TRACE(c.ascii);
        EXPECT_EQ(unicodeDomain(c.ascii), c.unicode);
    }
}

}  // namespace
}  // namespace orvik::platform
