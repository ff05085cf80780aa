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

#include "generation/builders/charset.h"
#include "generation/random/draws.h"
#include "generation/builders/key_grid.h"
#include "generation/random/random.h"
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
// Without branches: both are random draws, so a branch on either would often be mispredicted
// (the case half the time), at more cost than the rest of a step.
constexpr unsigned stepOf(int direction, bool upper) {
    const auto d = static_cast<unsigned>(direction);
    return (2u * d - unsigned{d != 0}) | (unsigned{upper} * unsigned{kStepUpper});
}

// f(std::integral_constant<int, v>{}) for the v of 0 to n - 1 that is `value`, which must be
// one of them: a loop's counts become constants, chosen once for many lines.
template <int n, typename F>
[[gnu::always_inline]] inline auto withConstant(int value, const F& f) {
    return [&]<int... v>(std::integer_sequence<int, v...>) {
        decltype(f(std::integral_constant<int, 0>{})) result{};
        (void)((value == v && (result = f(std::integral_constant<int, v>{}), true)) || ...);
        return result;
    }
    (std::make_integer_sequence<int, n>{});
}

// Marks of each byte, up to sixteen, that a line of even symbols gathers for the caller's test
// (evenLines).
using SymbolTags = std::array<std::uint16_t, 256>;

// Writes a line's ending after its symbols; returns where the next line begins.
[[gnu::always_inline]] inline char* endLine(char* out, std::string_view ending) {
    // The usual ending, a line break alone, without a call.
    if (ending.size() == 1)
        *out = ending.front();
    else if (!ending.empty())
        std::memcpy(out, ending.data(), ending.size());
    return out + ending.size();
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
        const int column = drawScaled(draws_, kColumnScale, kColumnOffset);
        return anchorCell(column, drawScaled(draws_, kRowScale, kRowOffset));
    }
    // A reseed, the direction's draw and, when `withCase`, the uppercase draw.
    unsigned step(bool withCase) {
        draws_.reseed();
        const int direction = drawScaled(draws_, kDirectionScale);
        bool upper = false;
        if (withCase)  // the same for every step of a password
            upper = drawScaled(draws_, kUpperScale) == 1;
        return stepOf(direction, upper);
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
    // `count` lines of `length` symbols as symbols() draws them, each followed by `ending`;
    // returns how many bytes it wrote.
    std::size_t symbolLines(std::string_view set, char* out, std::size_t length, std::size_t count,
                            std::string_view ending) {
        char* at = out;
        for (std::size_t line = 0; line < count; ++line) {
            symbols(set, at, length);
            at = endLine(at + length, ending);
        }
        return static_cast<std::size_t>(at - out);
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
    // `count` lines of `length` symbols of `set` (1 to 256 of them), each symbol by such a
    // choice, a line drawn again until `keep(line, marks)` holds, where marks are the `tags` of
    // its bytes together; each followed by `ending`. Returns how many bytes it wrote.
    template <typename Keep>
    std::size_t evenLines(std::string_view set, const SymbolTags& tags, char* out,
                          std::size_t length, std::size_t count, std::string_view ending,
                          const Keep& keep) {
        const auto n = static_cast<unsigned>(set.size());
        char* at = out;
        for (std::size_t line = 0; line < count; ++line) {
            for (;;) {
                unsigned marks = 0;
                for (std::size_t i = 0; i < length; ++i) {
                    at[i] = set[uniform(n)];
                    marks |= tags[static_cast<unsigned char>(at[i])];
                }
                if (keep(static_cast<const char*>(at), marks))
                    break;
            }
            at = endLine(at + length, ending);
        }
        return static_cast<std::size_t>(at - out);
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
// (Lemire's method; at most m / 2^k of the draws are thrown away). An anchor is one value below
// 18 * 6, a column value and a row value, nine of them the base-108 digits of one value below
// 108^9 (as a set's symbols below); a set's symbols come several to a 64-bit word, as
// the digits of one value below (2n - 1)^k, each line from words of its own, and so do the
// groups of uncased neighbourhood lines, an anchor value and its steps one digit (digitLines).
// Each choice is then
// read off its value two to one, but for its first and last outcome, one to one: over 18 values the
// columns weigh 1, 2, ..., 2, 1 eighteenths; over 6 the rows 1, 2, 2, 1 sixths; over 16 the
// directions 1, 2, ..., 2, 1 sixteenths (four bits, none thrown away); over 2n - 1 the set's
// symbols 2, ..., 2, 1 parts.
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
    void groups(const char* tables, char* out, int groups, int size, bool withCase) {
        if (withCase)
            groupsOf<5>(tables, out, groups, size);
        else
            groupsOf<4>(tables, out, groups, size);
    }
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
                                   bool withCase) {
        if (withCase)
            return linesOfGroups<5>(tables, out, count, ending, groups, size, tail);
        if (size >= 1 && size <= kDigitSizes)
            return digitLines(tables, out, count, ending, groups, size, tail);
        return linesOfGroups<4>(tables, out, count, ending, groups, size, tail);
    }
    // The largest group that digitLines draws as one digit: 108 * 16^6 values, 31 bits.
    static constexpr int kDigitSizes = 6;
    void symbols(std::string_view set, char* out, std::size_t count) {
        symbolLines(set, out, count, 1, {});
    }
    // Lines as DescribedChoices' make them, with these draws. A batch of lines costs one look
    // at the set, and no line waits on digits that the one before left.
    std::size_t symbolLines(std::string_view set, char* out, std::size_t length, std::size_t count,
                            std::string_view ending) {
        if (set.empty())
            return 0;
        if (set != pairedSet_)
            makePaired(set);
        return lines<false>(paired_, out, length, count, ending,
                            [](const char*, unsigned) { return true; });
    }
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

    // The outcomes a choice's uniform value is read off.
    static constexpr unsigned kColumnValues = 18, kRowValues = 6, kDirectionValues = 16;
    // Anchors come many to a word, as the base-108 digits of one value below 108^9.
    static constexpr unsigned kAnchorValues = kColumnValues * kRowValues;
    static constexpr int kAnchorsPerWord = 9;
    // The anchor's cell of each of its values: a column value and a row value, each read two to
    // one. The step model (step_model.h) weighs the anchors by it.
    static constexpr auto kAnchorCells = [] {
        std::array<std::uint8_t, kAnchorValues> cells{};
        for (unsigned v = 0; v < cells.size(); ++v) {
            cells[v] = static_cast<std::uint8_t>(
                anchorCell(static_cast<int>(pairedValue(v % kColumnValues)) + 1,
                           static_cast<int>(pairedValue(v / kColumnValues)) + 1));
        }
        return cells;
    }();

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
            const std::uint32_t thrownAway = (mask + 1) % m;
            while ((product & mask) < thrownAway)
                product = bits.take(k) * m;
        }
        return product >> k;
    }
    // The anchors' digits, taken one at a time from the top of their word's value.
    static constexpr std::uint64_t kAnchorWordValues = [] {
        std::uint64_t values = 1;
        for (int i = 0; i < kAnchorsPerWord; ++i)
            values *= kAnchorValues;
        return values;
    }();
    static constexpr std::uint64_t kAnchorThrownAway =
        (0 - kAnchorWordValues) % kAnchorWordValues;  // 2^64 mod 108^9: 2.5 % of the words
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
    // Steps of k bits each, a group's at once where they fit in 32.
    template <int k>
    void groupsOf(const char* tables, char* out, int groups, int size) {
        // In copies: a store of a char may alias anything, so members would be read and
        // written again for every symbol.
        Bits bits{*this, bits_, count_};
        Anchors anchors{*this, anchorWord_, anchorsLeft_};
        groupsOfSize<k>(bits, anchors, tables, out, groups, size);
        bits_ = bits.word;
        count_ = bits.left;
        anchorWord_ = anchors.word;
        anchorsLeft_ = anchors.left;
    }
    // With the group's size a constant up to six steps, 30 bits at most.
    template <int k, int fixed = 1>
    [[gnu::always_inline]] static void groupsOfSize(Bits& bits, Anchors& anchors,
                                                    const char* tables, char* out, int groups,
                                                    int size) {
        if constexpr (fixed <= 6) {
            if (size != fixed)
                return groupsOfSize<k, fixed + 1>(bits, anchors, tables, out, groups, size);
            for (int g = 0; g < groups; ++g, out += fixed) {
                const char* table = tables + kAnchorTables[anchors.next()];
                std::uint32_t steps = bits.take(k * fixed);
                for (int s = 0; s < fixed; ++s, steps >>= k)
                    out[s] = table[steps & ((1u << k) - 1)];
            }
        } else {
            for (int g = 0; g < groups; ++g, out += size) {
                const char* table = tables + kAnchorTables[anchors.next()];
                bits.lookUp<k>(table, out, size);
            }
        }
    }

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

    template <int k>
    std::size_t linesOfGroups(const char* tables, char* out, std::size_t count,
                              std::string_view ending, int groups, int size, int tail) {
        makeStepPairs(tables, k);
        Bits bits{*this, bits_, count_};
        Anchors anchors{*this, anchorWord_, anchorsLeft_};
        char* const end =
            linesOfSize<k>(bits, anchors, stepPairs_, out, count, ending, groups, size, tail);
        bits_ = bits.word;
        count_ = bits.left;
        anchorWord_ = anchors.word;
        anchorsLeft_ = anchors.left;
        return static_cast<std::size_t>(end - out);
    }
    // With the group's size a constant up to six steps, as in groupsOfSize, and then the tail's,
    // which is shorter than a group. Uncased groups of up to kDigitSizes are digit lines.
    template <int k, int fixed = 1>
    [[gnu::always_inline]] static char* linesOfSize(Bits& bits, Anchors& anchors,
                                                    const StepPairs& pairs, char* out,
                                                    std::size_t count, std::string_view ending,
                                                    int groups, int size, int tail) {
        if constexpr (fixed <= 6 && (k == 5 || fixed > kDigitSizes)) {
            if (size != fixed)
                return linesOfSize<k, fixed + 1>(bits, anchors, pairs, out, count, ending, groups,
                                                 size, tail);
            return linesOfTail<k, fixed>(bits, anchors, pairs, out, count, ending, groups, size,
                                         tail);
        } else {
            return linesOf<k, 0, -1>(bits, anchors, pairs, out, count, ending, groups, size, tail);
        }
    }
    template <int k, int fixed, int tailFixed = 0>
    [[gnu::always_inline]] static char* linesOfTail(Bits& bits, Anchors& anchors,
                                                    const StepPairs& pairs, char* out,
                                                    std::size_t count, std::string_view ending,
                                                    int groups, int size, int tail) {
        if constexpr (tailFixed < fixed) {
            if (tail != tailFixed)
                return linesOfTail<k, fixed, tailFixed + 1>(bits, anchors, pairs, out, count,
                                                            ending, groups, size, tail);
            return linesOf<k, fixed, tailFixed>(bits, anchors, pairs, out, count, ending, groups,
                                                size, tail);
        } else {
            return linesOf<k, fixed, -1>(bits, anchors, pairs, out, count, ending, groups, size,
                                         tail);
        }
    }
    // `fixed` is the group's size where it is not 0, `tailFixed` the tail's where it is not -1.
    template <int k, int fixed, int tailFixed>
    static char* linesOf(Bits& owned, Anchors& ownedAnchors, const StepPairs& pairs, char* out,
                         std::size_t count, std::string_view ending, int groups, int size,
                         int tail) {
        if constexpr (tailFixed >= 0)
            tail = tailFixed;
        // In copies, as in groupsOf.
        Bits bits = owned;
        Anchors anchors = ownedAnchors;
        const std::uint16_t* const* const cells = pairs.cells.data();
        const auto line = [&]<bool checked>() __attribute__((always_inline)) {
            for (int g = 0; g < groups; ++g) {
                const std::uint16_t* cell = cells[anchors.template next<checked>()];
                if constexpr (fixed != 0) {
                    groupSymbols<k, fixed>(cell, bits.take(k * fixed), out);
                    out += fixed;
                } else {
                    bits.lookUpPairs<k>(cell, out, size);
                    out += size;
                }
            }
            // The tail's steps are uncased group steps: the builder asks for these lines only
            // when they are (StepModel::tailsAsGroups).
            bits.lookUp<4>(StepPairs::singles(cells[anchors.template next<checked>()], k), out,
                           tail);
            out = endLine(out + tail, ending);
        };
        // A line whose anchors are all in the word goes without a test for each: most lines,
        // once an empty word is replaced first, as the line's first anchor would replace it.
        const int anchorsPerLine = groups + 1;
        for (std::size_t l = 0; l < count; ++l) {
            anchors.fill();
            if (anchors.left >= anchorsPerLine) {
                anchors.left -= anchorsPerLine;
                line.template operator()<false>();
            } else {
                line.template operator()<true>();
            }
        }
        owned.word = bits.word;
        owned.left = bits.left;
        ownedAnchors.word = anchors.word;
        ownedAnchors.left = anchors.left;
        return out;
    }

    void makeStepPairs(const char* tables, int k) {
        if (stepPairs_.k != k ||
            std::memcmp(stepPairs_.tables.data(), tables, stepPairs_.tables.size()) != 0)
            stepPairs_.make(tables, k);
    }
    // A group's symbols from its anchor's cell of StepPairs, its steps of k bits each in `steps`,
    // the first in the low bits: two a look-up, an odd last one alone.
    template <int k, int size>
    [[gnu::always_inline]] static void groupSymbols(const std::uint16_t* cell, std::uint32_t steps,
                                                    char* out) {
        constexpr std::uint32_t kPair = (1u << (2 * k)) - 1, kStep = (1u << k) - 1;
        for (int s = 0; s + 1 < size; s += 2, steps >>= 2 * k)
            std::memcpy(out + s, cell + (steps & kPair), 2);
        if constexpr (size % 2 != 0)
            out[size - 1] = StepPairs::singles(cell, k)[steps & kStep];
    }

    // Uncased lines as digits. A group is one digit of 108 * 16^size values, its anchor value
    // the high part and its steps the low 4 bits each; the tail one digit of 108 * 16^tail,
    // and none where it has no steps, since its anchor would change no symbol. A line's digits
    // fill words of its own in order, each word as many as keep their values' product below
    // 2^64, and each word is one value below that product, kept by Lemire's method and read off
    // from the top as a set's symbols are (Digits): every digit, and so every anchor value and
    // step, is even and independent of the others. A group then costs one multiplication, and
    // a line tests for the next word only, never for the bits left: a line of 16 symbols in
    // groups of three takes two words where the anchors' and steps' own words took 1.7, and
    // the keystream of the difference costs fewer instructions than the tests it saves.
    template <int size>
    static constexpr std::uint64_t kGroupDigits = std::uint64_t{kAnchorValues} << (4 * size);
    // The product of `count` digits of `values` values each, or 0 where it reaches 2^64.
    static constexpr std::uint64_t digitsProduct(std::uint64_t values, int count,
                                                 std::uint64_t times = 1) {
        Wide product = times;
        for (int i = 0; i < count; ++i) {
            product *= values;
            if (product >> 64 != 0)
                return 0;
        }
        return static_cast<std::uint64_t>(product);
    }
    // How many groups of `size` a word holds.
    template <int size>
    static constexpr int kGroupsPerWord = [] {
        int n = 1;
        while (digitsProduct(kGroupDigits<size>, n + 1) != 0)
            ++n;
        return n;
    }();

    std::size_t digitLines(const char* tables, char* out, std::size_t count,
                           std::string_view ending, int groups, int size, int tail) {
        makeStepPairs(tables, 4);
        Words words{*this, nextWord_, wordsEnd_};
        char* const end = withConstant<kDigitSizes + 1>(size, [&](auto s) -> char* {
            constexpr int kSize = decltype(s)::value;
            if constexpr (kSize == 0) {
                return out;  // never: digitLines takes sizes from 1
            } else {
                // The line's groups: full words of kGroupsPerWord, and `last` in the last word.
                const std::size_t full =
                    groups > 0 ? static_cast<std::size_t>((groups - 1) / kGroupsPerWord<kSize>) : 0;
                const int last = groups - static_cast<int>(full) * kGroupsPerWord<kSize>;
                return withConstant<kSize>(tail, [&](auto t) {
                    return withConstant<kGroupsPerWord<kSize> + 1>(last, [&](auto l) {
                        return digitLinesOf<kSize, decltype(t)::value, decltype(l)::value>(
                            words, stepPairs_, out, count, ending, full);
                    });
                });
            }
        });
        nextWord_ = words.at;
        return static_cast<std::size_t>(end - out);
    }
    // The next digit of `values` values from the top of a kept word's value `x`.
    [[gnu::always_inline]] static std::uint64_t nextDigit(std::uint64_t& x, std::uint64_t values) {
        const Wide p = Wide{x} * values;
        x = static_cast<std::uint64_t>(p);
        return static_cast<std::uint64_t>(p >> 64);
    }
    // A group of `size` steps, or the tail, from the next digit of `x`.
    template <int size>
    [[gnu::always_inline]] static void digitGroup(std::uint64_t& x, const StepPairs& pairs,
                                                  char* out) {
        const std::uint64_t digit = nextDigit(x, kGroupDigits<size>);
        groupSymbols<4, size>(pairs.cells[digit >> (4 * size)],
                              static_cast<std::uint32_t>(digit & ((1u << (4 * size)) - 1)), out);
    }
    // The words of a line: `full` of kGroupsPerWord groups, then one of `last` groups (none
    // only where the line has no group) with the tail where it fits, else the tail alone.
    template <int size, int tail, int last>
    static char* digitLinesOf(Words& owned, const StepPairs& pairs, char* out, std::size_t count,
                              std::string_view ending, std::size_t full) {
        constexpr int kPerWord = kGroupsPerWord<size>;
        constexpr std::uint64_t kFull = digitsProduct(kGroupDigits<size>, kPerWord);
        constexpr std::uint64_t kTail = tail > 0 ? kGroupDigits<tail> : 1;
        constexpr std::uint64_t kLastGroups = digitsProduct(kGroupDigits<size>, last);
        constexpr bool kTailJoins = digitsProduct(kLastGroups, 1, kTail) != 0;
        constexpr std::uint64_t kLast = kTailJoins ? kLastGroups * kTail : kLastGroups;
        Words words = owned;
        for (std::size_t line = 0; line < count; ++line) {
            for (std::size_t w = 0; w < full; ++w) {
                std::uint64_t x = words.kept(kFull, (0 - kFull) % kFull);
                for (int g = 0; g < kPerWord; ++g, out += size)
                    digitGroup<size>(x, pairs, out);
            }
            std::uint64_t x = 0;
            if constexpr (kLast > 1)
                x = words.kept(kLast, (0 - kLast) % kLast);
            for (int g = 0; g < last; ++g, out += size)
                digitGroup<size>(x, pairs, out);
            if constexpr (tail > 0) {
                if constexpr (!kTailJoins)
                    x = words.kept(kTail, (0 - kTail) % kTail);
                digitGroup<tail>(x, pairs, out);
                out += tail;
            }
            out = endLine(out, ending);
        }
        owned.at = words.at;
        owned.end = words.end;
        return out;
    }

    // And where the anchor's table begins among the tables of `groups`.
    static constexpr auto kAnchorTables = [] {
        std::array<std::uint16_t, kColumnValues * kRowValues> starts{};
        for (unsigned v = 0; v < starts.size(); ++v)
            starts[v] = static_cast<std::uint16_t>(kAnchorCells[v] * kStepValues);
        return starts;
    }();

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
    // Up to this many digits a word, the digits of the line's words are a constant.
    static constexpr unsigned kUnrolledDigits = 16;
    template <bool Tagged, typename Keep>
    std::size_t lines(const Digits& digits, char* out, std::size_t length, std::size_t count,
                      std::string_view ending, const Keep& keep) {
        const Layout layout(digits, length);
        return linesFixed<Tagged>(layout, digits, out, length, count, ending, keep);
    }
    template <bool Tagged, unsigned Fixed = 1, typename Keep>
    std::size_t linesFixed(const Layout& layout, const Digits& digits, char* out,
                           std::size_t length, std::size_t count, std::string_view ending,
                           const Keep& keep) {
        if constexpr (Fixed <= kUnrolledDigits) {
            if (layout.digits != Fixed)
                return linesFixed<Tagged, Fixed + 1>(layout, digits, out, length, count, ending,
                                                     keep);
            return linesOf<Tagged, Fixed>(layout, digits, out, length, count, ending, keep);
        } else {
            return linesOf<Tagged, 0>(layout, digits, out, length, count, ending, keep);
        }
    }
    template <bool Tagged, unsigned Fixed, typename Keep>
    std::size_t linesOf(const Layout& layout, const Digits& digits, char* out, std::size_t length,
                        std::size_t count, std::string_view ending, const Keep& keep) {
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

}  // namespace orvik::generation
