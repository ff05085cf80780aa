// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "generation/builders/builder_settings.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/step_model.h"
#include "generation/random/choices.h"
#include "generation/random/draws.h"

namespace orvik::generation {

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
    // uppercased. With the described draws, or with any NeighbourhoodChoices (random/choices.h).
    void build(Draws& draws, std::string& password) const;
    template <NeighbourhoodChoices Choices>
    void build(Choices& choices, std::string& password) const {
        const std::size_t start = password.size();
        password.resize(start + length());
        password.resize(start + build(choices, password.data() + start));
    }
    // The same password written at `out`, which has room for length() symbols; returns how
    // many it wrote: length(), unless the grid has empty cells.
    template <NeighbourhoodChoices Choices>
    std::size_t build(Choices& choices, char* out) const;
    // `count` passwords, each followed by `ending`, written at `out`, which has room for
    // count * (length() + ending.size()) bytes; returns how many bytes it wrote.
    template <NeighbourhoodChoices Choices>
    std::size_t buildLines(Choices& choices, char* out, std::size_t count,
                           std::string_view ending) const {
        // Choices that make whole lines at once make these, the same as one by one, when the
        // tail's symbols are those of uncased group steps and it needs no test for empty cells.
        if constexpr (NeighbourhoodLineChoices<Choices>) {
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
    // The step model it builds from, which its figures count on (strength/figures.h).
    const StepModel& steps() const { return steps_; }

  private:
    template <NeighbourhoodLineChoices Choices>
    std::size_t wholeLines(Choices& choices, char* out, std::size_t count,
                           std::string_view ending) const {
        return choices.neighbourhoodLines(steps_.groupTables(), out, count, ending, shape_.groups,
                                          shape_.size, shape_.tail, upper_);
    }

    NeighbourhoodSettings settings_;
    bool upper_;
    Shape shape_;  // worked out once: a division costs as much as several steps
    // Every step's symbol for every anchor, looked up once.
    StepModel steps_;
};

template <NeighbourhoodChoices Choices>
std::size_t NeighbourhoodBuilder::build(Choices& choices, char* out) const {
    // Uncased, such choices draw a password's groups and tail together, as one line, which
    // calls one by one cannot (CompactChoices::neighbourhoodLines).
    if constexpr (NeighbourhoodLineChoices<Choices>) {
        if (!upper_ && steps_.tailsAsGroups())
            return wholeLines(choices, out, 1, {});
    }
    const Shape shape = shape_;
    char* const start = out;
    choices.groups(steps_.groupTables(), out, shape.groups, shape.size, upper_);
    out += shape.groups * shape.size;

    const char* const tail = steps_.steps(choices.anchor(), StepPart::Tail).data();
    // Counted rather than tested on the length, so that an unfilled grid cannot loop forever.
    for (int s = 0; s < shape.tail; ++s) {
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
