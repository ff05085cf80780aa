// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace orvik::testing {

// Text a Russian user reads without an English word in it: valid UTF-8, no control characters,
// no Latin letters, and Cyrillic ones (U+0400 to U+04FF).
inline bool isRussianText(std::string_view text) {
    bool cyrillic = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || at + length > text.size())
            return false;
        for (std::size_t next = at + 1; next < at + length; ++next) {
            if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80)
                return false;
        }
        if (lead < 0x20 || lead == 0x7F || ((lead | 0x20) >= 'a' && (lead | 0x20) <= 'z'))
            return false;
        cyrillic = cyrillic || lead == 0xD0 || lead == 0xD1 || lead == 0xD2 || lead == 0xD3;
        at += length;
    }
    return cyrillic;
}

// Whether a text holds a Cyrillic letter, as every Russian word does.
inline bool hasCyrillic(std::string_view utf8) {
    for (const char c : utf8) {
        // U+0400 to U+04FF begin with D0 to D3 in UTF-8.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xD0 && byte <= 0xD3)
            return true;
    }
    return false;
}

}  // namespace orvik::testing
