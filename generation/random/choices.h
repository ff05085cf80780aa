// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "generation/random/draws.h"
#include "generation/random/encoding.h"

// The random room: the secure generator (random.h), the described draws and their reseeds
// (draws.h), how a choice is numbered (encoding.h), and the two kinds of choices the builders
// draw through, which answer the same calls: the described ones here, one 24-bit draw a choice,
// and the exact ones of few bits (compact_choices.h). Both give the described weights: the
// first and last column, row and direction half as likely as each of the others, uppercase one
// time in two, and a set's last symbol half as likely as each of the others. Nothing here knows
// a builder.
namespace orvik::generation {

// Marks of each byte, up to sixteen, that a line of even symbols gathers for the caller's test
// (evenLines).
using SymbolTags = std::array<std::uint16_t, 256>;

// What a neighbourhood builder draws: anchor(), a cell (encoding.h); step(withCase), a step
// value; and groups(), `groups` groups of `size` symbols, each an anchor and then `size` steps
// from it, each symbol looked up in that anchor's table of `tables` (kStepValues symbols an
// anchor, indexed by the step). reseed() and reseeded() are the builders' reseeds, which exact
// choices leave out.
template <typename C>
concept NeighbourhoodChoices = requires(C& c, const C& held, const char* tables, char* out,
                                        int count, bool withCase) {
    c.reseed();
    { held.reseeded() } -> std::same_as<bool>;
    { c.anchor() } -> std::same_as<int>;
    { c.step(withCase) } -> std::same_as<unsigned>;
    c.groups(tables, out, count, count, withCase);
};

// Choices that also make whole neighbourhood lines at once (CompactChoices::neighbourhoodLines).
template <typename C>
concept NeighbourhoodLineChoices = NeighbourhoodChoices<C> &&
    requires(C& c, const char* tables, char* out, std::size_t count, std::string_view ending, int n,
             bool withCase) {
    {
        c.neighbourhoodLines(tables, out, count, ending, n, n, n, withCase)
        } -> std::same_as<std::size_t>;
};

// What a character-set builder draws: symbols(set, out, count), `count` symbols of `set`, its
// last at half the weight of the others; symbolLines(), `count` lines of `length` of them, each
// followed by `ending`, returning how many bytes it wrote.
template <typename C>
concept SetChoices = requires(C& c, const C& held, std::string_view set, char* out,
                              std::size_t count) {
    c.reseed();
    { held.reseeded() } -> std::same_as<bool>;
    c.symbols(set, out, count);
    { c.symbolLines(set, out, count, count, set) } -> std::same_as<std::size_t>;
};

// What an even draw takes (rules/rules_builder.h): uniform(n), 0 to n - 1 evenly for
// 1 <= n <= 2^16; word(), 32 even bits; and evenLines(), `count` lines of `length` symbols of
// `set` (1 to 256 of them), each drawn again until `keep(line, marks)` holds, where marks are
// the `tags` of its bytes together, each followed by `ending`; it returns how many bytes it
// wrote.
template <typename C>
concept EvenChoices = requires(C& c, const C& held, unsigned n, std::string_view set,
                               const SymbolTags& tags, char* out, std::size_t count,
                               bool (*keep)(const char*, unsigned)) {
    c.reseed();
    { held.reseeded() } -> std::same_as<bool>;
    { c.uniform(n) } -> std::same_as<unsigned>;
    { c.word() } -> std::same_as<std::uint32_t>;
    { c.evenLines(set, tags, out, count, count, set, keep) } -> std::same_as<std::size_t>;
};

// Choices for every builder.
template <typename C>
concept Choices = NeighbourhoodChoices<C> && SetChoices<C> && EvenChoices<C>;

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
    std::size_t symbolLines(std::string_view set, char* out, std::size_t length, std::size_t count,
                            std::string_view ending) {
        char* at = out;
        for (std::size_t line = 0; line < count; ++line) {
            symbols(set, at, length);
            at = endLine(at + length, ending);
        }
        return static_cast<std::size_t>(at - out);
    }
    // The even choices, which the description has no draw for: exact, from the generator's
    // 64-bit draws, 32 bits each (Lemire's rule, encoding.h).
    unsigned uniform(unsigned n) {
        std::uint64_t product = std::uint64_t{word()} * n;
        if (static_cast<std::uint32_t>(product) < n) {
            const auto rest = static_cast<std::uint32_t>(thrownAway(n, 32));
            while (static_cast<std::uint32_t>(product) < rest)
                product = std::uint64_t{word()} * n;
        }
        return static_cast<unsigned>(product >> 32);
    }
    std::uint32_t word() { return static_cast<std::uint32_t>(draws_.drawBits()); }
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
            if (const int p = setPosition(n, draws_.draw()))
                return p;
        }
    }

    Draws& draws_;
};

static_assert(Choices<DescribedChoices>);

}  // namespace orvik::generation
