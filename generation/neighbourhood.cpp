// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/neighbourhood.h"

#include <algorithm>

namespace orvik::generation {

NeighbourhoodBuilder::NeighbourhoodBuilder(const KeyGrid& grid,
                                           const NeighbourhoodSettings& settings, bool upper)
    : settings_(settings),
      upper_(upper),
      groups_(settings.group > 0 && settings.length > 0 ? settings.length / settings.group : 0) {
    // The window makes a builder for every password: each of the nine directions is worked
    // out once, and the 32 steps copy them.
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            const auto anchor = static_cast<std::size_t>(anchorCell(column, row));
            std::array<const std::string*, kDirections> landing{};
            for (int d = 0; d < kDirections; ++d) {
                const KeyPosition to =
                    neighbourPosition(settings.radius, static_cast<std::uint8_t>(column),
                                      static_cast<std::uint8_t>(row), d);
                landing[static_cast<std::size_t>(d)] = &grid[to.row - 1][to.column - 1];
            }
            for (unsigned step = 0; step < kStepUpper; ++step) {
                const std::string& cell = *landing[static_cast<std::size_t>(stepDirection(step))];
                const char symbol = cell.empty() ? ' ' : cell.front();
                const bool letter = symbol >= 'a' && symbol <= 'z';
                tails_[anchor][step] = cell.empty() ? '\0' : cell.front();
                symbols_[anchor][step] = symbol;
                symbols_[anchor][step | kStepUpper] =
                    letter ? static_cast<char>(symbol - 'a' + 'A') : symbol;
            }
        }
    }
}

void NeighbourhoodBuilder::build(Draws& draws, std::string& password) const {
    DescribedChoices choices(draws);
    build(choices, password);
}

std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws) {
    std::string password;
    NeighbourhoodBuilder(grid, settings, upper).build(draws, password);
    return password;
}

}  // namespace orvik::generation
