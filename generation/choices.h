// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "generation/charset.h"
#include "generation/draws.h"
#include "platform/wipe.h"

// How a builder turns the generator's output into its choices: an anchor's column (1 to 10) and
// row (1 to 4), a step's direction (0 to 8), whether a letter is uppercased, and a position in
// a character set of n symbols (1 to n). Both kinds give the described weights: the first and
// last column, row and direction half as likely as each of the others, uppercase one time in
// two, and the set's last symbol half as likely as each of the others.
namespace orvik::generation {

// The draws as the program describes them: one 24-bit value in [0, 1) a choice, scaled and
// rounded half to even, which gives the weights within 2^-24. The window builds with these, so
// that its tests can script the described draws one by one.
class DescribedChoices {
  public:
    explicit DescribedChoices(Draws& draws) : draws_(draws) {}

    void reseed() { draws_.reseed(); }
    bool reseeded() const { return draws_.reseeded(); }
    std::uint8_t column() { return scaledDraw(draws_, kColumnScale, kColumnOffset); }
    std::uint8_t row() { return scaledDraw(draws_, kRowScale, kRowOffset); }
    std::uint8_t direction() { return scaledDraw(draws_, kDirectionScale); }
    bool upper() { return scaledDraw(draws_, kUpperScale) == 1; }
    int position(int n) {
        for (;;) {
            if (const int p = charsetPosition(n, draws_.draw()))
                return p;
        }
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

  private:
    Draws& draws_;
};

// The same weights made exact, from only the bits a choice needs: five for a step and its case,
// eight for each of an anchor's column and row, sixteen for a position in a set. orvik-gen
// builds with these.
//
// Without bias: a choice of m outcomes takes a value x of k bits and the product x * m, whose
// high part (x * m) >> k is below m. Each high part is reached by floor(2^k / m) or one more
// values of x; those whose low part is below 2^k mod m are thrown away and k fresh bits are
// taken, which leaves exactly floor(2^k / m) for each, so the value kept is uniform below m
// (Lemire's method; at most m / 2^k of the draws are thrown away). Each choice is then read off
// that value two to one, but for its first and last outcome, one to one: over 18 values the
// columns weigh 1, 2, ..., 2, 1 eighteenths; over 6 the rows 1, 2, 2, 1 sixths; over 16 the
// directions 1, 2, ..., 2, 1 sixteenths (four bits, none thrown away); over 2n - 1 the set's
// positions 2, ..., 2, 1 parts. One bit is the case.
class CompactChoices {
  public:
    explicit CompactChoices(Draws& draws) : draws_(draws) {}
    ~CompactChoices() { platform::wipe(&bits_, sizeof bits_); }
    CompactChoices(const CompactChoices&) = delete;
    CompactChoices& operator=(const CompactChoices&) = delete;

    // Bits drawn before a reseed with a new time came from the old state, and go.
    void reseed() {
        if (draws_.reseedWhenNew())
            count_ = 0;
    }
    bool reseeded() const { return draws_.reseeded(); }
    std::uint8_t column() {
        return static_cast<std::uint8_t>(pairedValue(below<kAnchorBits>(kColumnValues)) + 1);
    }
    std::uint8_t row() {
        return static_cast<std::uint8_t>(pairedValue(below<kAnchorBits>(kRowValues)) + 1);
    }
    std::uint8_t direction() { return static_cast<std::uint8_t>(pairedValue(bits<4>())); }
    bool upper() { return bits<1>() != 0; }
    int position(int n) {
        const auto last = 2u * static_cast<unsigned>(n) - 2;
        const unsigned v = below<kPositionBits>(last + 1);
        return v == last ? n : static_cast<int>(v / 2 + 1);
    }

    // An even choice of 0 to n - 1, 1 <= n <= 2^16.
    unsigned uniform(unsigned n) { return below<kPositionBits>(n); }
    // 32 even bits.
    std::uint32_t word() { return bits<32>(); }

    // The outcomes a choice's uniform value is read off, for the strength figures.
    static constexpr unsigned kColumnValues = 18, kRowValues = 6, kDirectionValues = 16;
    static constexpr unsigned pairedValue(unsigned v) { return (v + 1) >> 1; }
    static constexpr int kAnchorBits = 8, kPositionBits = 16;

  private:
    template <int k>
    unsigned below(unsigned m) {
        static_assert(k <= 16, "the product must fit in 32 bits");
        constexpr std::uint32_t kMask = (std::uint32_t{1} << k) - 1;
        std::uint32_t product = bits<k>() * m;
        // Every low part that is thrown away is below m, so the division that finds which ones
        // are is made only then.
        if ((product & kMask) < m) [[unlikely]] {
            const std::uint32_t thrownAway = (kMask + 1) % m;
            while ((product & kMask) < thrownAway)
                product = bits<k>() * m;
        }
        return product >> k;
    }

    template <int k>
    std::uint32_t bits() {
        if (count_ < k) [[unlikely]] {
            bits_ = draws_.drawBits();
            count_ = 64;
        }
        const auto value = static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << k) - 1));
        bits_ >>= k;
        count_ -= k;
        return value;
    }

    Draws& draws_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
};

}  // namespace orvik::generation
