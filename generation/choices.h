// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/charset.h"
#include "generation/draws.h"
#include "generation/key_grid.h"
#include "platform/wipe.h"

// How a builder turns the generator's output into its choices. Both kinds answer the same
// calls: anchor() (a column, 1 to 10, and a row, 1 to 4), step(withCase) (a direction, 0 to 8,
// and whether a letter is uppercased), groups(), each an anchor and the symbols of its steps
// looked up in that anchor's table, and symbols(), the symbols of a character set. Both
// give the described weights: the first and last column, row and direction half as likely as
// each of the others, uppercase one time in two, and the set's last symbol half as likely as
// each of the others.
namespace orvik::generation {

// An anchor as the builders' tables index it: its cell, row by row.
inline constexpr int kGridCells = kGridRows * kGridColumns;
constexpr int anchorCell(int column, int row) {
    return (row - 1) * kGridColumns + column - 1;
}

// A step as the builders' tables index it, 0 to 31: the low four bits are one of the sixteen
// values of its direction, which each direction has two of but for 0 and 8, which have one
// (the value v is direction (v + 1) / 2); bit 4 says whether the symbol is uppercased.
inline constexpr int kStepValues = 32, kStepUpper = 16;
constexpr unsigned pairedValue(unsigned v) {
    return (v + 1) >> 1;
}
constexpr int stepDirection(unsigned step) {
    return static_cast<int>(pairedValue(step & (kStepUpper - 1)));
}
constexpr unsigned stepOf(int direction, bool upper) {
    return (direction == 0 ? 0u : 2u * static_cast<unsigned>(direction) - 1) |
           (upper ? unsigned{kStepUpper} : 0u);
}

// The draws as the program describes them: one 24-bit value in [0, 1) a choice, scaled and
// rounded half to even, which gives the weights within 2^-24. The window builds with these, so
// that its tests can script the described draws one by one.
class DescribedChoices {
  public:
    explicit DescribedChoices(Draws& draws) : draws_(draws) {}

    void reseed() { draws_.reseed(); }
    bool reseeded() const { return draws_.reseeded(); }
    // A reseed, the column's draw, the row's draw.
    int anchor() {
        draws_.reseed();
        const int column = scaledDraw(draws_, kColumnScale, kColumnOffset);
        return anchorCell(column, scaledDraw(draws_, kRowScale, kRowOffset));
    }
    // A reseed, the direction's draw and, when `withCase`, the uppercase draw.
    unsigned step(bool withCase) {
        draws_.reseed();
        const int direction = scaledDraw(draws_, kDirectionScale);
        return stepOf(direction, withCase && scaledDraw(draws_, kUpperScale) == 1);
    }
    // `groups` groups of `size` symbols: each an anchor, then `size` steps from it, each
    // symbol looked up in the anchor's table of `tables` (kStepValues symbols for each anchor,
    // indexed by the step).
    void groups(const char* tables, char* out, int groups, int size, bool withCase) {
        for (int g = 0; g < groups; ++g) {
            const char* table = tables + anchor() * kStepValues;
            for (int i = 0; i < size; ++i)
                *out++ = table[step(withCase)];
        }
    }
    // One draw a symbol, and another whenever one is refused.
    void symbols(std::string_view set, char* out, std::size_t count) {
        const int n = static_cast<int>(set.size());
        for (std::size_t i = 0; i < count; ++i)
            out[i] = set[static_cast<std::size_t>(position(n) - 1)];
    }
    // The even choices of a site's rules (rules_builder.h), which the description has no draw
    // for: exact, from the generator's 64-bit draws, 32 bits each. 1 <= n <= 2^16.
    unsigned uniform(unsigned n) {
        // The product's low half below 2^32 mod n is thrown away (Lemire's method, as below).
        std::uint64_t product = std::uint64_t{word()} * n;
        if (static_cast<std::uint32_t>(product) < n) {
            const std::uint32_t thrownAway = (0u - n) % n;
            while (static_cast<std::uint32_t>(product) < thrownAway)
                product = std::uint64_t{word()} * n;
        }
        return static_cast<unsigned>(product >> 32);
    }
    std::uint32_t word() { return static_cast<std::uint32_t>(draws_.drawBits()); }
    // `count` such choices, 1 <= n <= 256, each written as the byte of its value.
    void uniforms(unsigned n, char* out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<char>(uniform(n));
    }

  private:
    int position(int n) {
        for (;;) {
            if (const int p = charsetPosition(n, draws_.draw()))
                return p;
        }
    }

    Draws& draws_;
};

// The same weights made exact, from few bits: sixteen for an anchor, four for a step and one
// more for its case, about eight for a symbol of a set of 84. orvik-gen builds with these. They
// never reseed: the generator is keyed from the system's entropy, and the time of day adds
// nothing to it that an attacker could not guess, so reading the clock at every step would
// only cost time.
//
// Without bias: a choice of m outcomes takes a value x of k bits and the product x * m, whose
// high part (x * m) >> k is below m. Each high part is reached by floor(2^k / m) or one more
// values of x; those whose low part is below 2^k mod m are thrown away and k fresh bits are
// taken, which leaves exactly floor(2^k / m) for each, so the value kept is uniform below m
// (Lemire's method; at most m / 2^k of the draws are thrown away). An anchor is one value below
// 18 * 6, a column value and a row value; a set's symbols come several to a 64-bit word, as
// the digits of one value below (2n - 1)^j. Each choice is then read off its value two to one,
// but for its first and last outcome, one to one: over 18 values the columns weigh 1, 2, ...,
// 2, 1 eighteenths; over 6 the rows 1, 2, 2, 1 sixths; over 16 the directions 1, 2, ..., 2, 1
// sixteenths (four bits, none thrown away); over 2n - 1 the set's symbols 2, ..., 2, 1 parts.
class CompactChoices {
  public:
    explicit CompactChoices(RandomSource& source) : source_(source) {}
    ~CompactChoices() {
        platform::wipe(&bits_, sizeof bits_);
        platform::wipe(words_.data(), sizeof words_);
        platform::wipe(paired_.pending.data(), sizeof paired_.pending);
        platform::wipe(even_.pending.data(), sizeof even_.pending);
    }
    CompactChoices(const CompactChoices&) = delete;
    CompactChoices& operator=(const CompactChoices&) = delete;

    // The builders' reseeds, which these leave out.
    void reseed() {}
    bool reseeded() const { return true; }
    int anchor() {
        Bits bits{*this, bits_, count_};
        const int cell = anchorOf(bits);
        bits_ = bits.word;
        count_ = bits.left;
        return cell;
    }
    unsigned step(bool withCase) {
        Bits bits{*this, bits_, count_};
        const unsigned step = bits.take(withCase ? 5 : 4);
        bits_ = bits.word;
        count_ = bits.left;
        return step;
    }
    void groups(const char* tables, char* out, int groups, int size, bool withCase) {
        if (withCase)
            groupsOf<5>(tables, out, groups, size);
        else
            groupsOf<4>(tables, out, groups, size);
    }
    void symbols(std::string_view set, char* out, std::size_t count);

    // An even choice of 0 to n - 1, 1 <= n <= 2^16.
    unsigned uniform(unsigned n) {
        Bits bits{*this, bits_, count_};
        const unsigned value = below(bits, 16, n);
        bits_ = bits.word;
        count_ = bits.left;
        return value;
    }
    // `count` even choices of 0 to n - 1, 1 <= n <= 256, each written as the byte of its value.
    void uniforms(unsigned n, char* out, std::size_t count);
    // 32 even bits.
    std::uint32_t word() {
        Bits bits{*this, bits_, count_};
        const std::uint32_t value = bits.take(32);
        bits_ = bits.word;
        count_ = bits.left;
        return value;
    }

    // The outcomes a choice's uniform value is read off, for the strength figures.
    static constexpr unsigned kColumnValues = 18, kRowValues = 6, kDirectionValues = 16;
    static constexpr int kAnchorBits = 16;

  private:
    // The generator's words, a few at a time, each wiped as it is taken: one call to the
    // generator costs more than the few choices most words make.
    std::uint64_t nextWord() {
        if (nextWord_ == words_.size()) [[unlikely]] {
            source_.drawWords(words_.data(), words_.size());
            nextWord_ = 0;
        }
        const std::uint64_t word = words_[nextWord_];
        words_[nextWord_++] = 0;
        return word;
    }

    // The generator's bits, taken a few at a time from one word.
    struct Bits {
        CompactChoices& owner;
        std::uint64_t word;
        int left;
        std::uint32_t take(int k) {
            if (left < k) [[unlikely]] {
                word = owner.nextWord();
                left = 64;
            }
            const auto value = static_cast<std::uint32_t>(word & ((std::uint64_t{1} << k) - 1));
            word >>= k;
            left -= k;
            return value;
        }
        // `count` symbols of `table`, each at k bits; without a test for every one when the
        // word holds them all.
        template <int k>
        void lookUp(const char* table, char* out, int count) {
            constexpr std::uint64_t kMask = (std::uint64_t{1} << k) - 1;
            if (left >= count * k) [[likely]] {
                for (int i = 0; i < count; ++i) {
                    out[i] = table[word & kMask];
                    word >>= k;
                }
                left -= count * k;
                return;
            }
            for (int i = 0; i < count; ++i)
                out[i] = table[take(k)];
        }
    };

    // A value below m from k bits: the high part of x * m, thrown away while its low part is
    // below 2^k mod m.
    static unsigned below(Bits& bits, int k, unsigned m) {
        const std::uint32_t mask = (std::uint32_t{1} << k) - 1;
        std::uint32_t product = bits.take(k) * m;
        // Every low part that is thrown away is below m, so the division that finds which ones
        // are is made only then.
        if ((product & mask) < m) [[unlikely]] {
            const std::uint32_t thrownAway = (mask + 1) % m;
            while ((product & mask) < thrownAway)
                product = bits.take(k) * m;
        }
        return product >> k;
    }
    static int anchorOf(Bits& bits) {
        return kAnchorCells[below(bits, kAnchorBits, kColumnValues * kRowValues)];
    }
    // Steps of k bits each.
    template <int k>
    void groupsOf(const char* tables, char* out, int groups, int size) {
        // In a copy: a store of a char may alias anything, so members would be read and
        // written again for every symbol.
        Bits bits{*this, bits_, count_};
        if (k * size <= kJointStepBits) {
            // A small group is one value below 108 * 2^(k * size), drawn from 32 bits: its
            // anchor's value above, its steps' bits below.
            const int stepBits = k * size;
            const std::uint32_t values = (kColumnValues * kRowValues) << stepBits;
            for (int g = 0; g < groups; ++g, out += size) {
                std::uint64_t product = std::uint64_t{bits.take(32)} * values;
                if (static_cast<std::uint32_t>(product) < values) [[unlikely]] {
                    const std::uint32_t thrownAway = (0u - values) % values;  // 2^32 mod values
                    while (static_cast<std::uint32_t>(product) < thrownAway)
                        product = std::uint64_t{bits.take(32)} * values;
                }
                auto value = static_cast<std::uint32_t>(product >> 32);
                const char* table = tables + kAnchorCells[value >> stepBits] * kStepValues;
                for (int s = 0; s < size; ++s, value >>= k)
                    out[s] = table[value & ((1u << k) - 1)];
            }
        } else {
            for (int g = 0; g < groups; ++g, out += size) {
                const char* table = tables + anchorOf(bits) * kStepValues;
                bits.lookUp<k>(table, out, size);
            }
        }
        bits_ = bits.word;
        count_ = bits.left;
    }
    // At most 2^-6 of the 32-bit draws are thrown away: 108 * 2^19 < 2^26.
    static constexpr int kJointStepBits = 19;

    // An anchor's value is a column value and a row value, each read two to one.
    static constexpr auto kAnchorCells = [] {
        std::array<std::uint8_t, kColumnValues * kRowValues> cells{};
        for (unsigned v = 0; v < cells.size(); ++v) {
            cells[v] = static_cast<std::uint8_t>(
                anchorCell(static_cast<int>(pairedValue(v % kColumnValues)) + 1,
                           static_cast<int>(pairedValue(v / kColumnValues)) + 1));
        }
        return cells;
    }();

    // Many values below m come to a word, two at a time, from a table of the two bytes that
    // each pair of values stands for; j pairs to a word. Those a password leaves wait for the
    // next.
    static constexpr int kMostPairs = 20;  // 9^20 < 2^64: m = 3 takes the most
    struct Digits {
        std::vector<char> pairs;       // pairs[2v], pairs[2v + 1]: the bytes of value v's digits
        std::uint64_t pairValues = 0;  // m^2
        int pairsPerWord = 0;          // j
        std::uint64_t product = 0;     // m^2j
        std::array<char, 2 * kMostPairs> pending{};
        int left = 0;  // pending[0, left) are unused

        // For the values below m, value v standing for the byte byteOf(v).
        template <typename ByteOf>
        void make(std::uint64_t m, const ByteOf& byteOf);
    };
    void draw(Digits& digits, char* out, std::size_t count);
    std::uint64_t keptWord(const Digits& digits);

    RandomSource& source_;
    std::array<std::uint64_t, 8> words_{};
    std::size_t nextWord_ = words_.size();
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::string set_;  // the set that paired_ is made for: its 2n - 1 values read two to one
    Digits paired_;
    unsigned evenValues_ = 0;  // the n that even_ is made for
    Digits even_;
};

}  // namespace orvik::generation
