// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generation/rules/password_rules.h"
#include "generation/rules/site_names.h"

// A list of sites' password rules in the format of the public catalogue (site_catalogue.h),
// which a user's own list shares, so that entries can be copied either way: one JSON object
// whose members are sites, each an object with the member "password-rules", the rules as a
// string, and optionally "exact-domain-match-only", true when the entry is not for the site's
// subdomains.
namespace orvik::generation {

struct SiteEntry {
    std::string name{};      // the member's name as the list writes it
    SiteName site{};         // the site it names
    std::string rules{};     // its "password-rules"
    bool exactOnly = false;  // its "exact-domain-match-only"
    int line = 0;            // the line its name stands on, from 1
};

// What is wrong with a list, at `line`, in the entry of `site` (the name as written).
struct SiteListError {
    enum class Kind {
        NotJson,         // the text is not JSON from `line` on
        NotAnObject,     // the list is not an object of sites
        EntryNotObject,  // the site's value is not an object
        NoRules,         // the site has no "password-rules"
        NotText,         // its "password-rules" is not a string
        NotTrueOrFalse,  // its "exact-domain-match-only" is neither true nor false
        UnknownMember,   // `member` is none of the format's
        MemberTwice,     // `member` stands twice in the entry
        SiteTwice,       // the site is that of the entry of `other` at `firstLine`
        NotASite,        // the name is no site: `fault`
        BadRules,        // its rules do not read: `rules`
    };
    Kind kind = Kind::NotJson;
    int line = 0;
    std::string site{}, member{}, other{};
    int firstLine = 0;
    SiteNameFault fault = SiteNameFault::Empty;
    RulesError rules{};
};

// The names of the format's members.
inline constexpr std::string_view kRulesMember = "password-rules";
inline constexpr std::string_view kExactMember = "exact-domain-match-only";

// Reads a whole list, in the order it is written; the first fault found ends it. Every entry's
// rules are read, with the usual special symbols, so that a rule the reader cannot take is
// found at once, whichever site is asked for. A UTF-8 byte-order mark is passed over.
std::variant<std::vector<SiteEntry>, SiteListError> readSiteList(std::string_view json);

// The entry for `site`: its own, else its longest parent's that is not for that parent alone;
// nullptr when none.
const SiteEntry* findSite(const std::vector<SiteEntry>& entries, const SiteName& site);

}  // namespace orvik::generation
