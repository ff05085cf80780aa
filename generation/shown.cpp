// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/shown.h"

namespace orvik::generation {
namespace {

constexpr std::string_view kCut = "…";

bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the character `count` characters from the start begins, or the end.
std::size_t afterCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        if (!continues(text[at]) && count-- == 0)
            break;
    }
    return at;
}

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += continues(c) ? 0 : 1;
    return count;
}

}  // namespace

std::string shown(std::string_view text) {
    const std::size_t total = characters(text);
    std::string kept;
    if (total <= kShownCharacters) {
        kept = text;
    } else {
        const std::size_t head = (kShownCharacters - 1) / 2;
        const std::size_t tail = kShownCharacters - 1 - head;
        kept.append(text.substr(0, afterCharacters(text, head)));
        kept.append(kCut);
        kept.append(text.substr(afterCharacters(text, total - tail)));
    }
    for (char& c : kept) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return kept;
}

}  // namespace orvik::generation
