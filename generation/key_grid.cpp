#include "generation/key_grid.h"

#include <algorithm>
#include <string_view>

namespace orvik::generation {
namespace {

// Holds the key characters by row, copies them into a grid, and picks a random neighbour of an
// anchor key.
constexpr std::array<std::string_view, kGridRows> kRows = {"1234567890", "qwertyuiop",
                                                           "asdfghjkl=", "zxcvbnm-+?"};

struct Move {
    int row;     // -1 up, +1 down
    int column;  // -1 left, +1 right
};

// Indexed by the direction 0 to 8.
constexpr std::array<Move, kDirections> kMoves = {{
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
int moveAlong(int coordinate, int direction, int radius, int last) {
    const int down = (direction < 0) & (coordinate > radius);
    const int up = (direction > 0) & (coordinate < last);
    return coordinate + (up - down) * radius;
}

}  // namespace

void fillKeyGrid(KeyGrid& grid) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            grid[row][column] = std::string(1, kRows[row][column]);
        }
    }
}

std::string GetOrvikSim(const KeyGrid& grid, std::uint8_t radius, std::uint8_t wnn,
                        std::uint8_t hnn, Draws& draws) {
    return neighbourKey(grid, radius, wnn, hnn, draws);
}

KeyPosition neighbourPosition(std::uint8_t radius, std::uint8_t wnn, std::uint8_t hnn,
                              int direction) {
    const Move move = kMoves[static_cast<std::size_t>(direction)];
    const int column =
        std::clamp(moveAlong(wnn, move.column, radius, kGridColumns), 1, kGridColumns);
    const int row = std::clamp(moveAlong(hnn, move.row, radius, kGridRows), 1, kGridRows);
    return {row, column};
}

// The reference points into grid and is valid only while that cell lives; GetOrvikSim returns a
// copy instead.
const std::string& neighbourKey(const KeyGrid& grid, std::uint8_t radius, std::uint8_t wnn,
                                std::uint8_t hnn, Draws& draws) {
    draws.reseed();
    // The draw becomes 0 to 8, an index into kMoves: 0.3 gives 2.4, hence 2, a move left.
    const KeyPosition to = neighbourPosition(radius, wnn, hnn, scaledDraw(draws, 8));
    return grid[to.row - 1][to.column - 1];
}

}  // namespace orvik::generation
