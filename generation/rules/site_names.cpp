// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/site_names.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "platform/idna.h"

namespace orvik::generation {
namespace {

constexpr std::size_t kLongestLabel = 63;
// Both limits are measured on the ASCII form, so a label in another script counts with its "xn--"
// encoding.
constexpr std::size_t kLongestName = 253;

bool isSchemeSymbol(char c) {
    return base::isDigit(c) || base::isLower(base::toLower(c)) || c == '+' || c == '-' || c == '.';
}

bool isAscii(std::string_view text) {
    // Without the cast, a signed char of 0x80 or more would be negative and pass as ASCII.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isLabelSymbol(char c) {
    // Capitals are refused, so a name must be lowered before isHostName() sees it.
    return base::isLower(c) || base::isDigit(c) || c == '-' || c == '_';
}

// Empty labels are kept, so callers can refuse them: "a..b" gives "a", "" and "b", and an empty
// name gives one empty label. The views point into `name`'s text.
std::vector<std::string_view> labelsOf(std::string_view name) {
    std::vector<std::string_view> labels;
    for (;;) {
        const std::size_t dot = name.find('.');
        labels.push_back(name.substr(0, dot));
        if (dot == std::string_view::npos)
            return labels;
        name.remove_prefix(dot + 1);
    }
}

// What IDNA itself leaves to the caller: the syntax of the ASCII name it gives.
bool isHostName(std::string_view ascii) {
    if (ascii.size() > kLongestName)
        return false;
    for (const std::string_view label : labelsOf(ascii)) {
        // Emptiness is tested first, because front() and back() need at least one symbol.
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' ||
            label.back() == '-' || !std::all_of(label.begin(), label.end(), isLabelSymbol))
            return false;
    }
    return true;
}

}  // namespace

std::string_view hostOf(std::string_view typed) {
    std::string_view host = base::trimmed(typed, base::isSpace<char>);
    const std::size_t scheme = host.find("://");
    if (scheme != std::string_view::npos && scheme > 0 &&
        std::all_of(host.begin(), host.begin() + static_cast<std::ptrdiff_t>(scheme),
                    isSchemeSymbol))
        host.remove_prefix(scheme + 3);
    else if (host.starts_with("//"))
        host.remove_prefix(2);
    // The path goes before "@" and ":" are looked for, since it may hold either.
    host = host.substr(0, host.find_first_of("/?#"));
    // The last "@" ends the user part, which goes before the port is sought because it may hold a
    // colon of its own.
    if (const std::size_t user = host.rfind('@'); user != std::string_view::npos)
        host.remove_prefix(user + 1);
    if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        // An empty port passes too, so "example.com:" loses its colon. Anything but digits stays,
        // and siteName() then refuses the colon.
        if (std::all_of(port.begin(), port.end(), base::isDigit<char>))
            host = host.substr(0, colon);
    }
    // Done after the port, which follows the dot in "example.com.:443". Only one dot goes, so
    // "example.com.." still ends in an empty label.
    if (host.ends_with('.'))
        host.remove_suffix(1);
    return host;
}

std::variant<SiteName, SiteNameFault> siteName(std::string_view typed) {
    const std::string_view host = hostOf(typed);
    if (host.empty())
        return SiteNameFault::Empty;
    // Checked before IDNA, which on some systems lets an empty label through and on others not.
    const auto labels = labelsOf(host);
    if (std::any_of(labels.begin(), labels.end(), [](std::string_view l) { return l.empty(); }))
        return SiteNameFault::NotAHost;
    SiteName name;
    // Only a name with other characters needs IDNA to get its ASCII form; both ways then pass the
    // same isHostName() check.
    if (isAscii(host)) {
        name.ascii = base::lowered(host);
    } else if (auto ascii = platform::asciiDomain(host)) {
        name.ascii = std::move(*ascii);
    } else {
        return SiteNameFault::Idna;
    }
    if (!isHostName(name.ascii))
        return SiteNameFault::NotAHost;
    // An A-label can open the name or follow a dot. One typed as ASCII is decoded here too, so
    // broken punycode is refused even though the branch above accepted it.
    if (name.ascii.starts_with("xn--") || name.ascii.find(".xn--") != std::string::npos) {
        auto unicode = platform::unicodeDomain(name.ascii);
        if (!unicode)
            return SiteNameFault::Idna;
        name.unicode = std::move(*unicode);
    } else {
        name.unicode = name.ascii;
    }
    return name;
}

// The views point into the caller's text, which must outlive them. A name without a dot gives just
// itself.
std::vector<std::string_view> siteAndParents(std::string_view ascii) {
    std::vector<std::string_view> names;
    for (;;) {
        names.push_back(ascii);
        const std::size_t dot = ascii.find('.');
        if (dot == std::string_view::npos)
            return names;
        ascii.remove_prefix(dot + 1);
    }
}

}  // namespace orvik::generation
