// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The helpers below work on ASCII alone: every character they test or change is one byte of
// UTF-8 text and one code unit of UTF-16 text alike, so a text of either is read the same way.
namespace orvik::base {

// A blank as number texts and private-profile files take it: a space or a tab.
template <typename Char>
constexpr bool isBlank(Char c) {
    return c == ' ' || c == '\t';
}

// White space as C's isspace gives it in the "C" locale: a blank, a line end, a form feed or a
// vertical tab.
template <typename Char>
constexpr bool isSpace(Char c) {
    return isBlank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

template <typename Char>
constexpr bool isDigit(Char c) {
    return c >= '0' && c <= '9';
}

template <typename Char>
constexpr bool isLower(Char c) {
    return c >= 'a' && c <= 'z';
}

template <typename Char>
constexpr Char toLower(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
constexpr Char toUpper(Char c) {
    return isLower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}

// `text` without the characters at either end for which `strip` holds (isBlank unless given).
template <typename Char, typename Strip = bool (*)(Char)>
constexpr std::basic_string_view<Char> trimmed(std::basic_string_view<Char> text,
                                               Strip strip = isBlank<Char>) {
    while (!text.empty() && strip(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && strip(text.back()))
        text.remove_suffix(1);
    return text;
}

inline std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toLower(c);
    return out;
}

}  // namespace orvik::base
