// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "generation/random/draws.h"
#include "generation/random/encoding.h"

namespace orvik::generation {

// The keyboard grid, addressed [row - 1][column - 1]: row 1 is the digit row, column 1 the
// leftmost key. Every cell is empty until the grid fill, one character afterwards.
using KeyGrid = std::array<std::array<std::string, kGridColumns>, kGridRows>;

// A key's place on the grid, both counted from 1.
struct KeyPosition {
    int row;
    int column;
};

// The grid fill: 1..0, q..p, a..l and "=", z..m and "-", "+", "?".
void fillKeyGrid(KeyGrid& grid);

// The neighbour step: reseeds from the time of day, draws one of nine directions and returns
// the key `radius` keys away from the anchor (column `wnn`, row `hnn`) in that direction.
// A move toward row or column 1 is made only from a coordinate above the radius; a move the
// other way is made from below the last row or column and stops at the edge.
std::string GetOrvikSim(const KeyGrid& grid, std::uint8_t radius, std::uint8_t wnn,
                        std::uint8_t hnn, Draws& draws);

namespace detail {

struct Move {
    int row;     // -1 up, +1 down
    int column;  // -1 left, +1 right
};

// Indexed by the direction 0 to 8.
inline constexpr std::array<Move, kDirections> kMoves = {{
    {0, 0},
    {-1, -1},
    {0, -1},
    {+1, -1},
    {-1, 0},
    {+1, 0},
    {-1, +1},
    {0, +1},
    {+1, +1},
}};

// Wider than 8 bits, so that a large radius cannot wrap around past the edge. Written without
// branches: the direction is random, so branches on it would mostly be mispredicted.
inline int moveAlong(int coordinate, int direction, int radius, int last) {
    const int down = (direction < 0) & (coordinate > radius);
    const int up = (direction > 0) & (coordinate < last);
    return coordinate + (up - down) * radius;
}

}  // namespace detail

// Where the step from the anchor lands for one direction, 0 to 8; draws nothing. Inline, since
// a builder looks up all 360 steps of its grid for every password.
inline KeyPosition neighbourPosition(std::uint8_t radius, std::uint8_t wnn, std::uint8_t hnn,
                                     int direction) {
    const detail::Move move = detail::kMoves[static_cast<std::size_t>(direction)];
    const int column =
        std::clamp(detail::moveAlong(wnn, move.column, radius, kGridColumns), 1, kGridColumns);
    const int row = std::clamp(detail::moveAlong(hnn, move.row, radius, kGridRows), 1, kGridRows);
    return {row, column};
}

// The same step, giving the grid's own cell rather than a copy of it.
const std::string& neighbourKey(const KeyGrid& grid, std::uint8_t radius, std::uint8_t wnn,
                                std::uint8_t hnn, Draws& draws);

}  // namespace orvik::generation
