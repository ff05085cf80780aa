// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "generation/random/choices.h"
#include "generation/random/encoding.h"
#include "generation/random/random.h"
#include "platform/wipe.h"

namespace orvik::generation {

// The same weights made exact, from few bits: about seven for an anchor, four for a step and
// one more for its case, about eight for a symbol of a set of 84. orvik-gen builds with these. They
// never reseed: the generator is keyed from the system's entropy, and the time of day adds
// nothing to it that an attacker could not guess, so reading the clock at every step would
// only cost time.
//
// Without bias: a choice of m outcomes takes a value x of k bits and the product x * m, whose
// high part (x * m) >> k is below m. Each high part is reached by floor(2^k / m) or one more
// values of x; those whose low part is below 2^k mod m are thrown away and k fresh bits are
// taken, which leaves exactly floor(2^k / m) for each, so the value kept is uniform below m
// (Lemire's rule, encoding.h; at most m / 2^k of the draws are thrown away). An anchor is one value
// below 18 * 6, a column value and a row value, nine of them the base-108 digits of one value below
// 108^9 (as a set's symbols below); a set's symbols come several to a 64-bit word, as
// the digits of one value below (2n - 1)^k, each line from words of its own, and so do the
// groups of uncased neighbourhood lines, an anchor value and its steps one digit (digitLines).
// Each choice is then read off its value two to one, but for its first and last outcome, one to
// one (pairedValue, encoding.h): over 18 values the columns weigh 1, 2, ..., 2, 1 eighteenths; over
// 6 the rows 1, 2, 2, 1 sixths; over 16 the directions 1, 2, ..., 2, 1 sixteenths (four bits, none
// thrown away); over 2n - 1 the set's symbols 2, ..., 2, 1 parts.
class CompactChoices {
    __extension__ using Wide = unsigned __int128;

  public:
    explicit CompactChoices(RandomSource& source) : source_(source) {}
    ~CompactChoices() {
        platform::wipe(&bits_, sizeof bits_);
        platform::wipe(&anchorWord_, sizeof anchorWord_);
        platform::wipe(words_.data(), sizeof words_);
    }
    CompactChoices(const CompactChoices&) = delete;
    CompactChoices& operator=(const CompactChoices&) = delete;

    // The builders' reseeds, which these leave out.
    void reseed() {}
    bool reseeded() const { return true; }
    int anchor() {
        Anchors anchors{*this, anchorWord_, anchorsLeft_};
        const int cell = kAnchorCells[anchors.next()];
        anchorWord_ = anchors.word;
        anchorsLeft_ = anchors.left;
        return cell;
    }
    unsigned step(bool withCase) {
        Bits bits{*this, bits_, count_};
        const unsigned step = bits.take(withCase ? 5 : 4);
        bits_ = bits.word;
        count_ = bits.left;
        return step;
    }
    void groups(const char* tables, char* out, int groups, int size, bool withCase);
    // `count` lines of groups(), each `groups` groups of `size` steps, then an anchor() and
    // `tail` steps from it, step(false) each, looked up in the uncased half of its table; each
    // line followed by `ending`. Returns how many bytes it wrote. With the case, or groups of
    // more than kDigitSizes steps, the same choices from the same bits, in the same order, as
    // those calls one by one; without the case and with groups of one to kDigitSizes steps,
    // as digits (digitLines). Only two steps are looked up at once, in a table of pairs made
    // once for `tables` (a copy in the first symbol of a pair, the second in the next byte),
    // so a group of three with its cases costs two look-ups.
    std::size_t neighbourhoodLines(const char* tables, char* out, std::size_t count,
                                   std::string_view ending, int groups, int size, int tail,
                                   bool withCase);
    // The largest group that digitLines draws as one digit: 108 * 16^6 values, 31 bits.
    static constexpr int kDigitSizes = 6;
    void symbols(std::string_view set, char* out, std::size_t count) {
        symbolLines(set, out, count, 1, {});
    }
    // Lines as DescribedChoices' make them, with these draws. A batch of lines costs one look
    // at the set, and no line waits on digits that the one before left.
    std::size_t symbolLines(std::string_view set, char* out, std::size_t length, std::size_t count,
                            std::string_view ending);
    template <typename Keep>
    std::size_t evenLines(std::string_view set, const SymbolTags& tags, char* out,
                          std::size_t length, std::size_t count, std::string_view ending,
                          const Keep& keep) {
        if (set.empty())
            return 0;
        if (set != evenSet_ || tags != even_.tags)
            makeEven(set, tags);
        return lines<true>(even_, out, length, count, ending, keep);
    }

    // An even choice of 0 to n - 1, 1 <= n <= 2^16.
    unsigned uniform(unsigned n) {
        Bits bits{*this, bits_, count_};
        const unsigned value = below(bits, 16, n);
        bits_ = bits.word;
        count_ = bits.left;
        return value;
    }
    // 32 even bits.
    std::uint32_t word() {
        Bits bits{*this, bits_, count_};
        const std::uint32_t value = bits.take(32);
        bits_ = bits.word;
        count_ = bits.left;
        return value;
    }

    // Anchors come many to a word, as the base-108 digits of one value below 108^9.
    static constexpr int kAnchorsPerWord = 9;

  private:
    // The generator's words, a block at a time, each wiped as it is taken: one call to the
    // generator costs more than the few choices most words make, and a whole block is made
    // here rather than copied (SecureRandom::drawSomeWords).
    [[gnu::always_inline]] std::uint64_t nextWord() {
        Words words{*this, nextWord_, wordsEnd_};
        const std::uint64_t word = words.next();
        nextWord_ = words.at;
        return word;
    }
    // The next block; returns where it ends.
    std::size_t refill() { return wordsEnd_ = source_.drawSomeWords(words_.data(), words_.size()); }
    // The place in words_, in locals where a loop takes many words: a store of a char may
    // alias any member.
    struct Words {
        CompactChoices& owner;
        std::size_t at, end;
        [[gnu::always_inline]] std::uint64_t next() {
            if (at == end) [[unlikely]] {
                end = owner.refill();
                at = 0;
            }
            const std::uint64_t word = owner.words_[at];
            owner.words_[at++] = 0;
            return word;
        }
        // A word whose value below `values` is kept: the high part of x * values, unless its
        // low part is below 2^64 mod values (Lemire's method).
        [[gnu::always_inline]] std::uint64_t kept(std::uint64_t values, std::uint64_t thrownAway) {
            std::uint64_t x = next();
            while (x * values < thrownAway)
                [[unlikely]] x = next();
            return x;
        }
    };

    // The generator's bits, taken a few at a time from one word.
    struct Bits {
        CompactChoices& owner;
        std::uint64_t word;
        int left;
        [[gnu::always_inline]] std::uint32_t take(int k) {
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
        [[gnu::always_inline]] void lookUp(const char* table, char* out, int count) {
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
        // The same from a cell of StepPairs, two symbols a look-up where the word holds them
        // all.
        template <int k>
        void lookUpPairs(const std::uint16_t* cell, char* out, int count) {
            if (left >= count * k) [[likely]] {
                constexpr std::uint64_t kPair = (std::uint64_t{1} << (2 * k)) - 1;
                int i = 0;
                for (; i + 1 < count; i += 2, word >>= 2 * k)
                    std::memcpy(out + i, cell + (word & kPair), 2);
                if (i < count) {
                    out[i] = StepPairs::singles(cell, k)[word & ((1u << k) - 1)];
                    word >>= k;
                }
                left -= count * k;
                return;
            }
            lookUp<k>(StepPairs::singles(cell, k), out, count);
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
            const auto rest = static_cast<std::uint32_t>(thrownAway(m, k));
            while ((product & mask) < rest)
                product = bits.take(k) * m;
        }
        return product >> k;
    }
    // The anchors' digits, taken one at a time from the top of their word's value.
    static constexpr std::uint64_t kAnchorWordValues =
        digitsProduct(kAnchorValues, kAnchorsPerWord);
    static_assert(kAnchorWordValues != 0);
    static constexpr std::uint64_t kAnchorThrownAway =
        thrownAway(kAnchorWordValues);  // 2^64 mod 108^9: 2.5 % of the words
    struct Anchors {
        CompactChoices& owner;
        std::uint64_t word;
        int left;
        [[gnu::always_inline]] void fill() {
            if (left == 0) [[unlikely]] {
                word = owner.keptWord(kAnchorWordValues, kAnchorThrownAway);
                left = kAnchorsPerWord;
            }
        }
        // Without `checked`, the caller has made sure that the word holds the digit, and counts
        // it off.
        template <bool checked = true>
        [[gnu::always_inline]] unsigned next() {
            if constexpr (checked) {
                fill();
                --left;
            }
            const Wide p = Wide{word} * kAnchorValues;
            word = static_cast<std::uint64_t>(p);
            return static_cast<unsigned>(p >> 64);
        }
    };

    // Every pair of steps of k bits from every anchor: for each anchor's cell, the two symbols of
    // each of the 2^(2k) pair values (the first step in the low bits), a pair's bytes in one
    // 16-bit element, so that its value indexes it as it is; then its kStepValues symbols alone.
    // And each anchor value's cell, a pointer, which saves an addition an anchor.
    struct StepPairs {
        std::array<char, kGridCells * kStepValues> tables{};  // what they were made from
        int k = 0;
        std::vector<std::uint16_t> elements;
        std::array<const std::uint16_t*, kAnchorValues> cells{};

        static constexpr std::size_t cellElements(int k) {
            return (std::size_t{1} << (2 * k)) + kStepValues / 2;
        }
        // A cell's symbols alone.
        static const char* singles(const std::uint16_t* cell, int k) {
            return reinterpret_cast<const char*>(cell + (std::size_t{1} << (2 * k)));
        }
        void make(const char* from, int bits);
    };

    // The neighbourhood's lines and groups (compact_choices.cpp).
    struct GroupLines;
    friend struct GroupLines;
    void makeStepPairs(const char* tables, int k);

    // A set's symbols are the base-m digits of values below m^k, one value a word, so that the
    // k symbols cost one word and a multiplication for every two of them: multiplying the
    // word's fraction of 2^64 by m^2 brings the next two digits, from the top, into the high
    // part, each pair of values looked up at once.
    struct Digits {
        std::uint64_t m = 0, pairValues = 0;  // m^2
        std::vector<char> pairs;  // pairs[2v], pairs[2v + 1]: the bytes of pair value v's digits;
                                  // for v < m, pairs[2v + 1] is the byte of the digit v alone
        std::vector<std::uint16_t> pairTags;  // for even lines: the tags of both bytes
        SymbolTags tags{};                    // and of each byte
        unsigned most = 0;                    // the most digits a word can hold: m^most < 2^64

        // For the values below m, value v standing for the byte byteOf(v).
        template <typename ByteOf>
        void make(std::uint64_t values, const ByteOf& byteOf);
    };
    void makePaired(std::string_view set);
    void makeEven(std::string_view set, const SymbolTags& tags);

    // How the symbols of a line of some length are shared among words: as evenly as the most a
    // word holds allows, the first `longer` with one digit more than the others. Each word is
    // one value below m^k, by Lemire's method: the high part of x * m^k, unless its low part
    // is below 2^64 mod m^k.
    struct Layout {
        std::size_t words = 0, longer = 0;
        unsigned digits = 0;
        std::array<std::uint64_t, 2> values{}, thrownAway{};  // of the shorter and the longer

        Layout(const Digits& digits, std::size_t length);
    };
    [[gnu::always_inline]] std::uint64_t keptWord(std::uint64_t values, std::uint64_t thrownAway) {
        Words words{*this, nextWord_, wordsEnd_};
        const std::uint64_t x = words.kept(values, thrownAway);
        nextWord_ = words.at;
        return x;
    }
    // What decoding reads, held in locals, since a store of a char may alias any member.
    struct Decoding {
        const char* pairs;
        const std::uint16_t* pairTags;
        const std::uint16_t* tags;
        std::uint64_t m, pairValues;
        // m^2 again: the word's next fraction is multiplied apart from its digits, so that
        // the chain of fractions never waits on the wide product's registers.
        std::uint64_t nextFraction;
    };
    // The `digits` symbols of a kept word, and with `Tagged` their tags; with `Fixed` the
    // count is fixed, so that the pairs are decoded without a loop.
    template <bool Tagged, unsigned Fixed = 0>
    [[gnu::always_inline]] static unsigned decode(std::uint64_t x, unsigned digits,
                                                  const Decoding& d, char* out) {
        if constexpr (Fixed != 0)
            digits = Fixed;
        unsigned marks = 0;
        const unsigned pairs = digits / 2;
        // Unrolled where the count is fixed: the loop's own count would cost as much as a pair.
#pragma GCC unroll 8
        for (unsigned i = 0; i < pairs; ++i) {
            const auto v = static_cast<std::size_t>((Wide{x} * d.pairValues) >> 64);
            x *= d.nextFraction;
            std::memcpy(out + 2 * i, d.pairs + 2 * v, 2);
            if constexpr (Tagged)
                marks |= d.pairTags[v];
        }
        if (digits % 2 != 0) {
            const Wide p = Wide{x} * d.m;
            const char c = d.pairs[2 * static_cast<std::size_t>(p >> 64) + 1];
            out[digits - 1] = c;
            if constexpr (Tagged)
                marks |= d.tags[static_cast<unsigned char>(c)];
        }
        return marks;
    }
    // f(std::integral_constant<int, v>{}) for the v of 0 to n - 1 that is `value`, else
    // f(std::integral_constant<int, kNotConstant>{}): a loop's counts become constants, chosen
    // once for many lines.
    static constexpr int kNotConstant = -1;
    template <int n, typename F>
    [[gnu::always_inline]] static auto withConstant(int value, const F& f) {
        return [&]<int... v>(std::integer_sequence<int, v...>) {
            decltype(f(std::integral_constant<int, 0>{})) result{};
            const bool found =
                ((value == v && (result = f(std::integral_constant<int, v>{}), true)) || ...);
            if (!found)
                result = f(std::integral_constant<int, kNotConstant>{});
            return result;
        }
        (std::make_integer_sequence<int, n>{});
    }
    // Up to this many digits a word, the digits of the line's words are a constant.
    static constexpr int kUnrolledDigits = 16;
    template <bool Tagged, typename Keep>
    std::size_t lines(const Digits& digits, char* out, std::size_t length, std::size_t count,
                      std::string_view ending, const Keep& keep) {
        const Layout layout(digits, length);
        return withConstant<kUnrolledDigits + 1>(static_cast<int>(layout.digits), [&](auto fixed) {
            constexpr int kFixed = decltype(fixed)::value;
            return symbolLinesOf<Tagged, static_cast<unsigned>(kFixed < 0 ? 0 : kFixed)>(
                layout, digits, out, length, count, ending, keep);
        });
    }
    // With `Fixed`, each word's digits are that constant where it is not 0. Out of line: inlined
    // into the choice of its constant, its loop took 9 % more instructions for a site's rules.
    template <bool Tagged, unsigned Fixed, typename Keep>
    [[gnu::noinline]] std::size_t symbolLinesOf(const Layout& layout, const Digits& digits,
                                                char* out, std::size_t length, std::size_t count,
                                                std::string_view ending, const Keep& keep) {
        const std::size_t words = layout.words, longer = layout.longer;
        const unsigned shorter = layout.digits;
        const std::uint64_t values[2] = {layout.values[0], layout.values[1]};
        const std::uint64_t thrownAway[2] = {layout.thrownAway[0], layout.thrownAway[1]};
        const Decoding decoding{digits.pairs.data(), digits.pairTags.data(),
                                digits.tags.data(),  digits.m,
                                digits.m * digits.m, digits.pairValues};
        constexpr unsigned kLonger = Fixed == 0 ? 0 : Fixed + 1;
        char* at = out;
        for (std::size_t line = 0; line < count; ++line) {
            for (;;) {
                unsigned marks = 0;
                char* place = at;
                for (std::size_t w = 0; w < longer; ++w, place += shorter + 1) {
                    const std::uint64_t x = keptWord(values[1], thrownAway[1]);
                    marks |= decode<Tagged, kLonger>(x, shorter + 1, decoding, place);
                }
                for (std::size_t w = longer; w < words; ++w, place += shorter) {
                    const std::uint64_t x = keptWord(values[0], thrownAway[0]);
                    marks |= decode<Tagged, Fixed>(x, shorter, decoding, place);
                }
                if (keep(static_cast<const char*>(at), marks))
                    break;
            }
            at = endLine(at + length, ending);
        }
        return static_cast<std::size_t>(at - out);
    }

    RandomSource& source_;
    std::array<std::uint64_t, SecureRandom::kBlockWords> words_{};
    std::size_t nextWord_ = 0, wordsEnd_ = 0;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::uint64_t anchorWord_ = 0;
    int anchorsLeft_ = 0;
    StepPairs stepPairs_;
    std::string pairedSet_;  // the set that paired_ is made for: its 2n - 1 values two to one
    Digits paired_;
    std::string evenSet_;  // the set that even_ is made for: its n values one to one
    Digits even_;
};

// The builders take their whole lines from these where they can, and would quietly draw one
// symbol at a time where a signature had drifted.
static_assert(Choices<CompactChoices> && NeighbourhoodLineChoices<CompactChoices>);

}  // namespace orvik::generation
