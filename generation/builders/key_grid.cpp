// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/key_grid.h"

#include <algorithm>
#include <string_view>

namespace orvik::generation {
namespace {

// Signs fill out the two lower letter rows, so that every row has ten keys and the fill below can
// index each column.
constexpr std::array<std::string_view, kGridRows> kRows = {"1234567890", "qwertyuiop",
                                                           "asdfghjkl=", "zxcvbnm-+?"};

}  // namespace

void fillKeyGrid(KeyGrid& grid) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            grid[row][column] = std::string(1, kRows[row][column]);
        }
    }
}

// Returns a copy of the cell, where neighbourKey gives a reference that lasts only as long as the
// grid.
std::string GetOrvikSim(const KeyGrid& grid, std::uint8_t radius, std::uint8_t wnn,
                        std::uint8_t hnn, Draws& draws) {
    return neighbourKey(grid, radius, wnn, hnn, draws);
}

const std::string& neighbourKey(const KeyGrid& grid, std::uint8_t radius, std::uint8_t wnn,
                                std::uint8_t hnn, Draws& draws) {
    draws.reseed();
    // Positions count from 1 and are clamped to the grid: from column 9 with radius 2, a step
    // right lands on column 10, index 9.
    const KeyPosition to = neighbourPosition(radius, wnn, hnn, drawScaled(draws, kDirectionScale));
    return grid[to.row - 1][to.column - 1];
}

}  // namespace orvik::generation
