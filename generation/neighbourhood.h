// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "generation/choices.h"
#include "generation/draws.h"
#include "generation/key_grid.h"
#include "generation/step_model.h"

namespace orvik::generation {

// The settings fields a build reads, named when one of them does not convert.
enum class Field { Length, Radius, Group };

// The message for a field that does not convert, naming it and its permitted values (UTF-8).
std::string_view fieldMessage(Field field);

struct NeighbourhoodSettings {
    std::int16_t length = 0;  // L
    std::uint8_t radius = 0;  // R
    std::uint8_t group = 0;   // G; 0 makes the whole password from the tail anchor
};

// The length text converted to 32 bits, then narrowed to 16; nullopt when it does not convert.
std::optional<std::int16_t> lengthFromText(std::string_view text, std::string_view separator);

// Converts the length, radius and group texts in that order; the first one that does not
// convert (not a number text, or out of its range) is returned instead.
std::variant<NeighbourhoodSettings, Field> readNeighbourhoodSettings(std::string_view lengthText,
                                                                     std::string_view radiusText,
                                                                     std::string_view groupText,
                                                                     std::string_view separator);

// Passwords of one grid and one set of settings, built one after another. Every step's symbol
// for every anchor is looked up once, so that each step only draws and reads.
class NeighbourhoodBuilder {
  public:
    // `grid` must have been filled, and must outlive the builder.
    NeighbourhoodBuilder(const KeyGrid& grid, const NeighbourhoodSettings& settings, bool upper);

    // The neighbourhood build, appended to `password`: L / G groups, each around an anchor
    // drawn after a reseed, every symbol one neighbour step from it and, with `upper`,
    // uppercased on a draw; then a tail anchor, always drawn, whose steps fill the password up
    // to L symbols, never uppercased. With the described draws, or with `Choices` of
    // choices.h.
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
        char* at = out;
        for (std::size_t i = 0; i < count; ++i)
            at = endLine(at + build(choices, at), ending);
        return static_cast<std::size_t>(at - out);
    }
    std::size_t length() const {
        return static_cast<std::size_t>(settings_.length > 0 ? settings_.length : 0);
    }

  private:
    NeighbourhoodSettings settings_;
    bool upper_;
    int groups_;  // L / G, worked out once: a division costs as much as several steps
    // Every step's symbol for every anchor, looked up once.
    StepModel steps_;
};

template <typename Choices>
std::size_t NeighbourhoodBuilder::build(Choices& choices, char* out) const {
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

// The group cap's test: true when both texts have an integer value and the length's is the
// smaller, so that the group text is to become the length text.
bool groupExceedsLength(std::string_view lengthText, std::string_view groupText,
                        std::string_view separator);

}  // namespace orvik::generation
