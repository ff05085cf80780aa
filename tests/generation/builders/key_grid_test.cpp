// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/key_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/support/filled_grid.h"
#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
namespace {

using testing::directionDraw;
using testing::filledGrid;
using testing::FixedClock;
using testing::RecordingRandom;

TEST(KeyGrid, IsEmptyUntilFilledThenHoldsTheFourKeyboardRows) {
    KeyGrid grid;
    for (const auto& row : grid) {
        for (const auto& cell : row)
            EXPECT_TRUE(cell.empty());
    }
    fillKeyGrid(grid);
    const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl=", "zxcvbnm-+?"};
    for (int r = 0; r < kGridRows; ++r) {
        std::string joined;
        for (const auto& cell : grid[r]) {
            EXPECT_EQ(cell.size(), 1u);
            joined += cell;
        }
        EXPECT_EQ(joined, rows[r]);
    }
}

struct StepCase {
    int radius;
    int column;
    int row;
    int direction;
    const char* symbol;
};

// The worked examples and edge cases of the neighbour step, one direction each.
TEST(GetOrvikSim, MovesByTheRadiusWithItsTwoRulesAndClamp) {
    const StepCase cases[] = {
        // r = 1 around "t" (column 5, row 2), every direction.
        {1, 5, 2, 0, "t"},
        {1, 5, 2, 1, "4"},
        {1, 5, 2, 2, "r"},
        {1, 5, 2, 3, "f"},
        {1, 5, 2, 4, "5"},
        {1, 5, 2, 5, "g"},
        {1, 5, 2, 6, "6"},
        {1, 5, 2, 7, "y"},
        {1, 5, 2, 8, "h"},
        // r = 0: the anchor's own symbol whatever the direction.
        {0, 5, 2, 1, "t"},
        {0, 5, 2, 8, "t"},
        {0, 10, 4, 6, "?"},
        // r = 2 from "1": decreasing moves are not shortened, increasing ones are.
        {2, 1, 1, 0, "1"},
        {2, 1, 1, 1, "1"},
        {2, 1, 1, 2, "1"},
        {2, 1, 1, 3, "a"},
        {2, 1, 1, 4, "1"},
        {2, 1, 1, 5, "a"},
        {2, 1, 1, 6, "3"},
        {2, 1, 1, 7, "3"},
        {2, 1, 1, 8, "d"},
        // r = 3 from "w": 2 is not above 3, so no move up; down is brought back to row 4.
        {3, 2, 2, 4, "w"},
        {3, 2, 2, 5, "x"},
        {3, 5, 1, 5, "b"},
        {3, 5, 3, 5, "b"},
        // r = 4 never moves up; r = 9 ends every move right on column 10; r = 10 never left.
        {4, 5, 4, 4, "b"},
        {9, 1, 1, 7, "0"},
        {9, 3, 2, 7, "p"},
        {10, 10, 1, 2, "0"},
        {10, 10, 4, 1, "?"},
        // Sums beyond 255 must not wrap around to the left or top edge.
        {250, 9, 1, 7, "0"},
        {247, 9, 1, 7, "0"},
        {253, 5, 3, 5, "b"},
        {255, 9, 3, 8, "?"},
        // Anchors outside the grid are brought into it.
        {0, 0, 0, 0, "1"},
        {0, 11, 5, 0, "?"},
        {1, 0, 0, 8, "1"},
    };
    const KeyGrid grid = filledGrid();
    FixedClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.radius << " column " << c.column << " row "
                                          << c.row << " direction " << c.direction);
        RecordingRandom random({directionDraw(c.direction)});
        Draws draws(random, clock);
        EXPECT_EQ(GetOrvikSim(grid, static_cast<std::uint8_t>(c.radius),
                              static_cast<std::uint8_t>(c.column), static_cast<std::uint8_t>(c.row),
                              draws),
                  c.symbol);
        EXPECT_EQ(random.events, "RD") << "one reseed, then one draw";
        EXPECT_EQ(random.reseedTimes, std::vector<std::uint32_t>{clock.seconds});
    }
}

TEST(GetOrvikSim, DirectionsHaveTheirWeightsWithTheEndValuesAtHalf) {
    const KeyGrid grid = filledGrid();
    FixedClock clock;
    SecureRandom random(testing::testKey(1));
    Draws draws(random, clock);
    constexpr long long kSteps = 2'000'000;
    std::map<std::string, long long> counts;
    for (long long i = 0; i < kSteps; ++i)
        ++counts[GetOrvikSim(grid, 1, 5, 2, draws)];
    const std::map<std::string, double> weights = {
        {"t", 1.0 / 16}, {"4", 1.0 / 8}, {"r", 1.0 / 8}, {"f", 1.0 / 8},  {"5", 1.0 / 8},
        {"g", 1.0 / 8},  {"6", 1.0 / 8}, {"y", 1.0 / 8}, {"h", 1.0 / 16},
    };
    testing::expectFrequencies(counts, weights, kSteps);
}

TEST(GetOrvikSim, StaysInTheAnchorsNeighbourhoodAtAnEdge) {
    const KeyGrid grid = filledGrid();
    FixedClock clock;
    SecureRandom random(testing::testKey(2));
    Draws draws(random, clock);
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(GetOrvikSim(grid, 1, 1, 4, draws));
    EXPECT_EQ(seen, (std::set<std::string>{"z", "a", "s", "x"}));
}

}  // namespace
}  // namespace orvik::generation
