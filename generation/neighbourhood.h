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

// Passwords of one grid and one set of settings, built one after another. The neighbour step's
// outcomes for every anchor and direction are looked up once, so that each step only reseeds,
// draws and reads.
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
    void build(Choices& choices, std::string& password) const;

  private:
    // GetOrvikSim, read from a table.
    template <typename Table, typename Choices>
    static const auto& step(const Table& table, int column, int row, Choices& choices) {
        choices.reseed();
        return table[row - 1][column - 1][choices.direction()];
    }

    // The symbol, uppercased when `toUpper`. Written without branches: the decision is a
    // random draw, so a branch on it would be mispredicted half the time.
    static char upperWhen(char c, bool toUpper) {
        const unsigned isLower = static_cast<unsigned>(c - 'a') < 26u;
        return static_cast<char>(c - static_cast<int>(isLower & unsigned{toUpper}) * ('a' - 'A'));
    }

    template <typename T>
    using ByStep = std::array<std::array<std::array<T, kDirections>, kGridColumns>, kGridRows>;

    NeighbourhoodSettings settings_;
    bool upper_;
    // [row - 1][column - 1][direction]: the grid's cell the step lands on, and the symbol a
    // group takes from it (a blank for an empty cell).
    ByStep<const std::string*> cells_{};
    ByStep<char> symbols_{};
};

template <typename Choices>
void NeighbourhoodBuilder::build(Choices& choices, std::string& password) const {
    const int length = settings_.length;
    const int group = settings_.group;
    const int groups = group == 0 ? 0 : length / group;
    const std::size_t start = password.size();

    password.reserve(start + static_cast<std::size_t>(length > 0 ? length : 0));
    for (int g = 0; g < groups; ++g) {
        choices.reseed();
        const int column = choices.column();
        const int row = choices.row();
        for (int s = 0; s < group; ++s) {
            char symbol = step(symbols_, column, row, choices);
            if (upper_)
                symbol = upperWhen(symbol, choices.upper());
            password += symbol;
        }
    }

    choices.reseed();
    const int column = choices.column();
    const int row = choices.row();
    // Counted rather than tested on the length, so that an unfilled grid cannot loop forever.
    for (int s = static_cast<int>(password.size() - start); s < length; ++s)
        password += *step(cells_, column, row, choices);
}

// One password, as NeighbourhoodBuilder::build makes it.
std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws);

// The group cap's test: true when both texts have an integer value and the length's is the
// smaller, so that the group text is to become the length text.
bool groupExceedsLength(std::string_view lengthText, std::string_view groupText,
                        std::string_view separator);

}  // namespace orvik::generation
