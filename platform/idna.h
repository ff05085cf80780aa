// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Domain names between their Unicode and ASCII forms, by IDNA 2008 as a lookup maps them
// (UTS #46, capitals folded): "Пример.РФ" is "xn--e1afmkfd.xn--p1ai". UTF-8 on both sides;
// nothing when the system refuses the name (a code point IDNA disallows or Unicode has not
// assigned, broken punycode). ASCII labels pass, lowercased at most: their syntax is the
// caller's to check. libidn2 maps non-transitionally; Windows keeps IDNA 2003's symbols
// ("☃.net") and its mapping of ß, ς and the joiners ("faß.de" is "fass.de"), which matters not
// when both names of a lookup are mapped on the same system.
namespace orvik::platform {

std::optional<std::string> asciiDomain(std::string_view name);
std::optional<std::string> unicodeDomain(std::string_view name);

}  // namespace orvik::platform
