// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A site as a user names it (a domain, or a URL whose host is one) and as a list of sites'
// rules keys it, brought to one form, so that the two meet: lowercase ASCII, IDNA's A-labels
// for the labels of other scripts (platform/idna.h), no trailing dot.
namespace orvik::generation {

// Why a text names no site.
enum class SiteNameFault {
    Empty,     // nothing is left once scheme, port, path and trailing dot are gone
    NotAHost,  // an empty label, a symbol no host name has, a hyphen at a label's end, too long
    Idna,      // IDNA refuses it: a character it disallows, or broken punycode after "xn--"
};

struct SiteName {
    std::string ascii;    // the lookup form: "xn--e1afmkfd.xn--p1ai"
    std::string unicode;  // the same with its A-labels in their own script: "пример.рф"
};

// The host a URL or domain names, as typed: "https://user@Login.Example.com.:443/a?q=1#f" gives
// "Login.Example.com". Blanks around it, the scheme, user, port, path, query, fragment and one
// trailing dot go; nothing is checked.
std::string_view hostOf(std::string_view typed);

// The site a URL or domain names, checked: labels of letters, digits, hyphens and underscores,
// none empty, none beginning or ending with a hyphen, at most 63 symbols each and 253 in all.
std::variant<SiteName, SiteNameFault> siteName(std::string_view typed);

// A lookup form and each of its parents, longest first: "a.b.c", "b.c", "c".
std::vector<std::string_view> siteAndParents(std::string_view ascii);

}  // namespace orvik::generation
