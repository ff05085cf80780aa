// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generation/draws.h"

namespace orvik::generation {

struct CharsetOptions {
    bool digits = false;   // "1234567890"
    bool special = false;  // 22 special characters
    bool upper = false;    // the capitals of the lowercase run
};

// The lowercase run "qwerty…bnm", then each run whose option is on, in the order digits,
// special characters, capitals.
std::string symbolSet(const CharsetOptions& options);

// The position 1 to n (n at most 255) in the set that a draw u gives, or 0 when the draw must
// be made again: n * u rounded half to even, which leaves the last position half an interval.
inline int charsetPosition(int n, float u) {
    return roundScaled(u, n);
}

// Passwords of one length and symbol set, built one after another.
class CharsetBuilder {
  public:
    CharsetBuilder(std::int16_t length, const CharsetOptions& options)
        : length_(length), set_(symbolSet(options)) {}

    // Appends `length` symbols drawn independently from the set, the last symbol of the set at
    // half the weight of the others. Reseeds only once, before the first draw, when nothing has
    // reseeded the generator yet. With the described draws, or with `Choices` of choices.h.
    void build(Draws& draws, std::string& password) const;
    template <typename Choices>
    void build(Choices& choices, std::string& password) const {
        const std::size_t start = password.size();
        password.resize(start + length());
        build(choices, password.data() + start);
    }
    // The same password written at `out`, which has room for length() symbols; returns how
    // many it wrote, always length().
    template <typename Choices>
    std::size_t build(Choices& choices, char* out) const {
        if (!choices.reseeded())
            choices.reseed();
        choices.symbols(set_, out, length());
        return length();
    }
    // `count` passwords, each followed by `ending`, written at `out`, which has room for
    // count * (length() + ending.size()) bytes; returns how many bytes it wrote.
    template <typename Choices>
    std::size_t buildLines(Choices& choices, char* out, std::size_t count,
                           std::string_view ending) const {
        if (!choices.reseeded())
            choices.reseed();
        return choices.symbolLines(set_, out, length(), count, ending);
    }
    std::size_t length() const { return static_cast<std::size_t>(length_ > 0 ? length_ : 0); }

  private:
    std::int16_t length_;
    std::string set_;
};

// One password of `length` symbols, as CharsetBuilder::build makes it.
std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws);

}  // namespace orvik::generation
