// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/random/compact_choices.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace orvik::generation {
namespace {

constexpr double kWordValues = 0x1p64;

}  // namespace

// The neighbourhood's groups and lines: their counts made constants where a line's loops gain
// by it, the case's bit taken or not (k of 5 or 4 bits a step).
struct CompactChoices::GroupLines {
    // And where the anchor's table begins among the tables of `groups`.
    static constexpr auto kAnchorTables = [] {
        std::array<std::uint16_t, kAnchorValues> starts{};
        for (unsigned v = 0; v < starts.size(); ++v)
            starts[v] = static_cast<std::uint16_t>(kAnchorCells[v] * kStepValues);
        return starts;
    }();

    // Steps of k bits each, a group's at once where they fit in 32: with the group's size a
    // constant up to six steps, 30 bits at most.
    template <int k>
    static void groupsOf(CompactChoices& c, const char* tables, char* out, int groups, int size) {
        // In copies: a store of a char may alias anything, so members would be read and
        // written again for every symbol.
        Bits bits{c, c.bits_, c.count_};
        Anchors anchors{c, c.anchorWord_, c.anchorsLeft_};
        withConstant<kDigitSizes + 1>(size, [&](auto fixed) {
            constexpr int kFixed = decltype(fixed)::value;
            if constexpr (kFixed > 0) {
                for (int g = 0; g < groups; ++g, out += kFixed) {
                    const char* table = tables + kAnchorTables[anchors.next()];
                    std::uint32_t steps = bits.take(k * kFixed);
                    for (int s = 0; s < kFixed; ++s, steps >>= k)
                        out[s] = table[steps & ((1u << k) - 1)];
                }
            } else {
                for (int g = 0; g < groups; ++g, out += size) {
                    const char* table = tables + kAnchorTables[anchors.next()];
                    bits.template lookUp<k>(table, out, size);
                }
            }
            return true;
        });
        c.bits_ = bits.word;
        c.count_ = bits.left;
        c.anchorWord_ = anchors.word;
        c.anchorsLeft_ = anchors.left;
    }

    // Cased lines, and uncased ones of groups longer than kDigitSizes: with the group's size a
    // constant up to six steps, and then the tail's, which is shorter than a group.
    template <int k>
    static std::size_t linesOfGroups(CompactChoices& c, const char* tables, char* out,
                                     std::size_t count, std::string_view ending, int groups,
                                     int size, int tail) {
        c.makeStepPairs(tables, k);
        Bits bits{c, c.bits_, c.count_};
        Anchors anchors{c, c.anchorWord_, c.anchorsLeft_};
        char* const end = withConstant<kDigitSizes + 1>(size, [&](auto fixed) {
            constexpr int kFixed = decltype(fixed)::value;
            if constexpr (k == 4 || kFixed <= 0) {
                return groupLinesOf<k, 0, kNotConstant>(bits, anchors, c.stepPairs_, out, count,
                                                        ending, groups, size, tail);
            } else {
                return withConstant<kFixed>(tail, [&](auto tailFixed) {
                    return groupLinesOf<k, kFixed, decltype(tailFixed)::value>(
                        bits, anchors, c.stepPairs_, out, count, ending, groups, size, tail);
                });
            }
        });
        c.bits_ = bits.word;
        c.count_ = bits.left;
        c.anchorWord_ = anchors.word;
        c.anchorsLeft_ = anchors.left;
        return static_cast<std::size_t>(end - out);
    }
    // `fixed` is the group's size where it is not 0, `tailFixed` the tail's where it is not
    // kNotConstant.
    template <int k, int fixed, int tailFixed>
    static char* groupLinesOf(Bits& owned, Anchors& ownedAnchors, const StepPairs& pairs, char* out,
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
    // How many groups of `size` a word holds.
    template <int size>
    static constexpr int kGroupsPerWord = [] {
        int n = 1;
        while (digitsProduct(kGroupDigits<size>, n + 1) != 0)
            ++n;
        return n;
    }();

    static std::size_t digitLines(CompactChoices& c, const char* tables, char* out,
                                  std::size_t count, std::string_view ending, int groups, int size,
                                  int tail) {
        c.makeStepPairs(tables, 4);
        Words words{c, c.nextWord_, c.wordsEnd_};
        char* const end = withConstant<kDigitSizes + 1>(size, [&](auto s) -> char* {
            constexpr int kSize = decltype(s)::value;
            if constexpr (kSize <= 0) {
                return out;  // never: digitLines takes sizes from 1
            } else {
                // The line's groups: full words of kGroupsPerWord, and `last` in the last word.
                const std::size_t full =
                    groups > 0 ? static_cast<std::size_t>((groups - 1) / kGroupsPerWord<kSize>) : 0;
                const int last = groups - static_cast<int>(full) * kGroupsPerWord<kSize>;
                return withConstant<kSize>(tail, [&](auto t) {
                    return withConstant<kGroupsPerWord<kSize> + 1>(last, [&](auto l) {
                        constexpr int kTail = decltype(t)::value, kLast = decltype(l)::value;
                        if constexpr (kTail < 0 || kLast < 0)
                            return out;  // never: the tail is shorter than a group, and `last`
                                         // at most a word's groups
                        else
                            return digitLinesOf<kSize, kTail, kLast>(words, c.stepPairs_, out,
                                                                     count, ending, full);
                    });
                });
            }
        });
        c.nextWord_ = words.at;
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
                std::uint64_t x = words.kept(kFull, thrownAway(kFull));
                for (int g = 0; g < kPerWord; ++g, out += size)
                    digitGroup<size>(x, pairs, out);
            }
            std::uint64_t x = 0;
            if constexpr (kLast > 1)
                x = words.kept(kLast, thrownAway(kLast));
            for (int g = 0; g < last; ++g, out += size)
                digitGroup<size>(x, pairs, out);
            if constexpr (tail > 0) {
                if constexpr (!kTailJoins)
                    x = words.kept(kTail, thrownAway(kTail));
                digitGroup<tail>(x, pairs, out);
                out += tail;
            }
            out = endLine(out, ending);
        }
        owned.at = words.at;
        owned.end = words.end;
        return out;
    }
};

void CompactChoices::groups(const char* tables, char* out, int groups, int size, bool withCase) {
    if (withCase)
        GroupLines::groupsOf<5>(*this, tables, out, groups, size);
    else
        GroupLines::groupsOf<4>(*this, tables, out, groups, size);
}

std::size_t CompactChoices::neighbourhoodLines(const char* tables, char* out, std::size_t count,
                                               std::string_view ending, int groups, int size,
                                               int tail, bool withCase) {
    if (withCase)
        return GroupLines::linesOfGroups<5>(*this, tables, out, count, ending, groups, size, tail);
    if (size >= 1 && size <= kDigitSizes)
        return GroupLines::digitLines(*this, tables, out, count, ending, groups, size, tail);
    return GroupLines::linesOfGroups<4>(*this, tables, out, count, ending, groups, size, tail);
}

std::size_t CompactChoices::symbolLines(std::string_view set, char* out, std::size_t length,
                                        std::size_t count, std::string_view ending) {
    if (set.empty())
        return 0;
    if (set != pairedSet_)
        makePaired(set);
    return lines<false>(paired_, out, length, count, ending,
                        [](const char*, unsigned) { return true; });
}

void CompactChoices::makeStepPairs(const char* tables, int k) {
    if (stepPairs_.k != k ||
        std::memcmp(stepPairs_.tables.data(), tables, stepPairs_.tables.size()) != 0)
        stepPairs_.make(tables, k);
}

template <typename ByteOf>
void CompactChoices::Digits::make(std::uint64_t values, const ByteOf& byteOf) {
    m = values;
    pairValues = m * m;
    pairs.resize(2 * m * m);
    for (std::uint64_t v = 0; v < m * m; ++v) {
        pairs[2 * v] = byteOf(v / m);
        pairs[2 * v + 1] = byteOf(v % m);
    }
    // More digits to a word waste fewer bits, until m^k comes so near 2^64 that too many words
    // are thrown away: the most is the count that gives the most digits a word on average.
    most = 1;
    double best = 0;
    std::uint64_t power = 1;
    for (unsigned k = 1; k <= 64 && power <= std::numeric_limits<std::uint64_t>::max() / m; ++k) {
        power *= m;
        const std::uint64_t rest = thrownAway(power);
        const double kept = k * (1 - static_cast<double>(rest) / kWordValues);
        if (kept > best) {
            best = kept;
            most = k;
        }
    }
}

CompactChoices::Layout::Layout(const Digits& d, std::size_t length) {
    if (length == 0)
        return;
    words = (length + d.most - 1) / d.most;
    this->digits = static_cast<unsigned>(length / words);
    longer = length % words;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        const std::uint64_t power = digitsProduct(
            d.m, static_cast<int>(std::min<std::size_t>(this->digits + kind, d.most)));
        values[kind] = power;
        thrownAway[kind] = generation::thrownAway(power);
    }
}

void CompactChoices::StepPairs::make(const char* from, int bits) {
    std::memcpy(tables.data(), from, tables.size());
    k = bits;
    const std::size_t values = std::size_t{1} << k, size = cellElements(k);
    elements.assign(kGridCells * size, 0);
    for (std::size_t cell = 0; cell < kGridCells; ++cell) {
        const char* table = from + cell * kStepValues;
        std::uint16_t* pairs = elements.data() + cell * size;
        for (std::size_t v = 0; v < values * values; ++v) {
            const char two[2] = {table[v % values], table[v / values]};
            std::memcpy(pairs + v, two, 2);
        }
        std::memcpy(pairs + values * values, table, kStepValues);
    }
    for (std::size_t v = 0; v < cells.size(); ++v)
        cells[v] = elements.data() + kAnchorCells[v] * size;
}

void CompactChoices::makePaired(std::string_view set) {
    pairedSet_ = set;
    paired_.make(2 * set.size() - 1, [&](std::uint64_t v) { return set[v / 2]; });
}

void CompactChoices::makeEven(std::string_view set, const SymbolTags& tags) {
    evenSet_ = set;
    even_.tags = tags;
    even_.make(set.size(), [&](std::uint64_t v) { return set[v]; });
    even_.pairTags.resize(set.size() * set.size());
    for (std::size_t v = 0; v < even_.pairTags.size(); ++v) {
        even_.pairTags[v] = tags[static_cast<unsigned char>(set[v / set.size()])] |
                            tags[static_cast<unsigned char>(set[v % set.size()])];
    }
}

}  // namespace orvik::generation
