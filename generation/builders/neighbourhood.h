// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "generation/random/compact_choices.h"
#include "generation/random/draws.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/step_model.h"

namespace orvik::generation {

struct Strength;  // strength.h
struct Figures;   // guesses.h

struct NeighbourhoodSettings {
    std::int16_t length = 0;  // L
    std::uint8_t radius = 0;  // R
    std::uint8_t group = 0;   // G; 0 makes the whole password from the tail anchor
};

// Passwords of one grid and one set of settings, built one after another. Every step's symbol
// for every anchor is looked up once, so that each step only draws and reads.
class NeighbourhoodBuilder {
  public:
    // `grid` must have been filled, and must outlive the builder.
    NeighbourhoodBuilder(const KeyGrid& grid, const NeighbourhoodSettings& settings, bool upper);

    // The neighbourhood build, appended to `password`: L / G groups, each around an anchor
    // drawn after a reseed, every symbol one neighbour step from it and, with `upper`,
    // uppercased on a draw; then a tail anchor, always drawn (CompactChoices' lines of digits
    // leave it out where it has no steps), whose steps fill the password up to L symbols, never
    // uppercased. With the described draws, or with `Choices` of choices.h.
    void build(Draws& draws, std::string& password) const;
    template <typename Choices>
    void build(Choices& choices, std::string& password) const {
        const std::size_t start = password.size();
        password.resize(start + length());
        password.resize(start + build(choices, password.data() + start));
    }
    // The same password written at `out`, which has room for length() symbols; returns how
    // many it wrote: length(), unless the grid has empty cells.
    template <typename Choices>
    std::size_t build(Choices& choices, char* out) const;
    // `count` passwords, each followed by `ending`, written at `out`, which has room for
    // count * (length() + ending.size()) bytes; returns how many bytes it wrote.
    template <typename Choices>
    std::size_t buildLines(Choices& choices, char* out, std::size_t count,
                           std::string_view ending) const {
        // Choices that make whole lines at once make these, the same as one by one, when the
        // tail's symbols are those of uncased group steps and it needs no test for empty cells.
        if constexpr (kMakesLines<Choices>) {
            if (steps_.tailsAsGroups())
                return wholeLines(choices, out, count, ending);
        }
        char* at = out;
        for (std::size_t i = 0; i < count; ++i)
            at = endLine(at + build(choices, at), ending);
        return static_cast<std::size_t>(at - out);
    }
    std::size_t length() const {
        return static_cast<std::size_t>(settings_.length > 0 ? settings_.length : 0);
    }
    const NeighbourhoodSettings& settings() const { return settings_; }
    bool upper() const { return upper_; }

    // The entropy of what it builds, and the guesses it takes (strength.h, guesses.h), counted
    // on the very step model it builds from.
    Strength strength() const;
    Figures figures() const;

  private:
    template <typename Choices>
    static constexpr bool kMakesLines = requires(Choices& choices, char* out) {
        choices.neighbourhoodLines(nullptr, out, 1, std::string_view(), 0, 0, 0, false);
    };
    template <typename Choices>
    std::size_t wholeLines(Choices& choices, char* out, std::size_t count,
                           std::string_view ending) const {
        const int length = settings_.length, filled = groups_ * settings_.group;
        return choices.neighbourhoodLines(steps_.groupTables(), out, count, ending, groups_,
                                          settings_.group, length > filled ? length - filled : 0,
                                          upper_);
    }

    NeighbourhoodSettings settings_;
    bool upper_;
    int groups_;  // L / G, worked out once: a division costs as much as several steps
    // Every step's symbol for every anchor, looked up once.
    StepModel steps_;
};

template <typename Choices>
std::size_t NeighbourhoodBuilder::build(Choices& choices, char* out) const {
    // Uncased, such choices draw a password's groups and tail together, as one line, which
    // calls one by one cannot (CompactChoices::digitLines).
    if constexpr (kMakesLines<Choices>) {
        if (!upper_ && steps_.tailsAsGroups())
            return wholeLines(choices, out, 1, {});
    }
    const int length = settings_.length;
    const int group = settings_.group;
    const int groups = groups_;
    char* const start = out;
    choices.groups(steps_.groupTables(), out, groups, group, upper_);
    out += groups * group;

    const auto tail = steps_.tailSteps(choices.anchor());
    // Counted rather than tested on the length, so that an unfilled grid cannot loop forever.
    for (int s = groups * group; s < length; ++s) {
        const char symbol = tail[choices.step(false)];
        *out = symbol;
        out += symbol != '\0';
    }
    return static_cast<std::size_t>(out - start);
}

// One password, as NeighbourhoodBuilder::build makes it.
std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws);

}  // namespace orvik::generation
