#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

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
    // to L symbols, never uppercased.
    void build(Draws& draws, std::string& password) const;

  private:
    template <typename Table>
    static const auto& step(const Table& table, int column, int row, Draws& draws);

    template <typename T>
    using ByStep = std::array<std::array<std::array<T, kDirections>, kGridColumns>, kGridRows>;

    NeighbourhoodSettings settings_;
    bool upper_;
    // [row - 1][column - 1][direction]: the grid's cell the step lands on, and the symbol a
    // group takes from it (a blank for an empty cell).
    ByStep<const std::string*> cells_{};
    ByStep<char> symbols_{};
};

// One password, as NeighbourhoodBuilder::build makes it.
std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws);

// The group cap's test: true when both texts have an integer value and the length's is the
// smaller, so that the group text is to become the length text.
bool groupExceedsLength(std::string_view lengthText, std::string_view groupText,
                        std::string_view separator);

}  // namespace orvik::generation
