// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Domain names between their Unicode and ASCII forms, by IDNA 2008 as a lookup maps them
// (UTS #46, non-transitional, capitals folded): "Пример.РФ" is "xn--e1afmkfd.xn--p1ai". UTF-8
// on both sides; nothing when the system's library refuses the name (a character IDNA
// disallows, broken punycode, a hyphen at a label's end). ASCII labels pass, lowercased at most:
// their syntax is the caller's to check.
namespace orvik::platform {

std::optional<std::string> asciiDomain(std::string_view name);
std::optional<std::string> unicodeDomain(std::string_view name);

}  // namespace orvik::platform
