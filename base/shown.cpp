// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/shown.h"

#include <vector>

namespace orvik::base {
namespace {

constexpr std::string_view kCut = "…";
constexpr char kStandIn = '?';

// One character of a text: a whole UTF-8 sequence, or one byte that is none.
struct Character {
    std::size_t start = 0, length = 1;
    bool valid = false;
    char32_t code = 0;
};

// The next character at `at`, by the strict rules of UTF-8: no overlong form, no surrogate,
// nothing past U+10FFFF. A byte that starts no valid sequence is a character of its own.
Character characterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return {at, 1, true, lead};
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {at, 1, false, 0};
    }
    if (at + length > text.size())
        return {at, 1, false, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {at, 1, false, 0};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {at, 1, false, 0};
    return {at, length, true, code};
}

// What could drive a terminal (C0 and C1 controls, DEL) or reorder the line shown (the
// bidirectional marks, embeddings, overrides and isolates).
bool standsIn(const Character& c) {
    if (!c.valid)
        return true;
    const char32_t u = c.code;
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

std::string displayed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (standsIn(c))
            out += kStandIn;
        else
            out.append(text.substr(c.start, c.length));
        at += c.length;
    }
    return out;
}

std::string shown(std::string_view text) {
    const std::string safe = displayed(text);
    std::vector<std::size_t> starts;  // where each character of `safe` begins
    for (std::size_t at = 0; at < safe.size(); at += characterAt(safe, at).length)
        starts.push_back(at);
    if (starts.size() <= kShownCharacters)
        return safe;
    const std::size_t head = (kShownCharacters - 1) / 2;
    const std::size_t tail = kShownCharacters - 1 - head;
    std::string kept(safe, 0, starts[head]);
    kept.append(kCut);
    kept.append(safe, starts[starts.size() - tail]);
    return kept;
}

}  // namespace orvik::base
