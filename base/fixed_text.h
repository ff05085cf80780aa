// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// Texts made from the constants and values they name. At compile time, so that a range or a
// list in a message, in --help or in a table of options is written once, where its numbers are;
// at run time, so that a module's messages can stand together in one table of patterns.
namespace orvik::base {

// `pattern` with each "{}" replaced by the next of `pieces`, in order; a "{}" without a piece
// stays as it is.
inline std::string filled(std::string_view pattern,
                          std::initializer_list<std::string_view> pieces) {
    std::string out;
    out.reserve(pattern.size());
    const std::string_view* piece = pieces.begin();
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t hole = pattern.find("{}", at);
        if (hole == std::string_view::npos || piece == pieces.end()) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, hole - at)).append(*piece++);
        at = hole + 2;
    }
    return out;
}

template <std::size_t N>
struct FixedText {
    char text[N + 1]{};
    constexpr std::string_view view() const { return {text, N}; }
    constexpr operator std::string_view() const { return view(); }
};

// A literal as a FixedText.
template <std::size_t N>
constexpr FixedText<N - 1> fixed(const char (&literal)[N]) {
    FixedText<N - 1> out;
    for (std::size_t i = 0; i + 1 < N; ++i)
        out.text[i] = literal[i];
    return out;
}

template <std::size_t A, std::size_t B>
constexpr FixedText<A + B> operator+(const FixedText<A>& a, const FixedText<B>& b) {
    FixedText<A + B> out;
    for (std::size_t i = 0; i < A; ++i)
        out.text[i] = a.text[i];
    for (std::size_t i = 0; i < B; ++i)
        out.text[A + i] = b.text[i];
    return out;
}

template <std::size_t A, std::size_t N>
constexpr FixedText<A + N - 1> operator+(const FixedText<A>& a, const char (&literal)[N]) {
    return a + fixed(literal);
}

// How many decimal digits a non-negative value has.
constexpr std::size_t decimalDigits(long long value) {
    std::size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// A non-negative value in decimal.
template <long long Value>
constexpr FixedText<decimalDigits(Value)> decimal() {
    static_assert(Value >= 0);
    FixedText<decimalDigits(Value)> out;
    long long rest = Value;
    for (std::size_t i = decimalDigits(Value); i-- > 0; rest /= 10)
        out.text[i] = static_cast<char>('0' + rest % 10);
    return out;
}

}  // namespace orvik::base
