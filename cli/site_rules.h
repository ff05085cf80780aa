// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules --site asks for: from the user's own list of sites, else from the catalogue the
// program carries (generation/rules/site_list.h), with every word orvik-gen says of them.
namespace orvik::cli {

// A list larger than this is refused unread, so that memory stays bounded: it is no list of one
// person's sites, where the catalogue of hundreds is some 60 kB.
inline constexpr std::uintmax_t kLargestSiteListMiB = 4;
inline constexpr std::uintmax_t kLargestSiteList = kLargestSiteListMiB * 1024 * 1024;

struct SiteRules {
    enum class Status { Ok, ReadFailed, BadInput };
    Status status = Status::Ok;
    std::string rules;  // the entry's, when Ok
    std::string site;   // the site, as messages name it
    std::string used;   // which entry, from which list, and its rules: the line of --verbose
    std::string error;  // one line, when not Ok
};

// The rules of the site that `typed` names, from the list `namedList` (--sites) or, when that
// is not given, `listFile`, which may be missing; else from the catalogue. A list that cannot
// be read, or is not of the format, ends it: nothing is taken from a list half read.
SiteRules siteRules(std::string_view typed, const std::optional<std::string>& namedList,
                    const std::string& listFile);

// A message about the rules that came from the site: the site, then the message.
std::string ofSite(const SiteRules& chosen, const std::string& message);

}  // namespace orvik::cli
