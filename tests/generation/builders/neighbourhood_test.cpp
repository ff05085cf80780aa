// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/neighbourhood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "tests/support/filled_grid.h"
#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
namespace {

using testing::columnDraw;
using testing::directionDraw;
using testing::filledGrid;
using testing::FixedClock;
using testing::RecordingRandom;
using testing::rowDraw;
using testing::upperDraw;

std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

TEST(BuildNeighbourhood, GivesTheScriptedSymbolsInTheOrderOfItsDraws) {
    // L = 7, G = 3, R = 1, uppercase on: groups around "t" and "1", a tail around "?".
    RecordingRandom random({
        columnDraw(5),    rowDraw(2),        // anchor "t"
        directionDraw(2), upperDraw(true),   // r -> R
        directionDraw(4), upperDraw(false),  // 5
        directionDraw(8), upperDraw(true),   // h -> H
        columnDraw(1),    rowDraw(1),        // anchor "1"
        directionDraw(7), upperDraw(true),   // 2 stays a digit
        directionDraw(5), upperDraw(false),  // q
        directionDraw(0), upperDraw(true),   // 1
        columnDraw(10),   rowDraw(4),        // tail anchor "?"
        directionDraw(1),                    // l, never uppercased
    });
    FixedClock clock(777);
    Draws draws(random, clock);
    EXPECT_EQ(buildNeighbourhood(filledGrid(), {7, 1, 3}, true, draws), "R5H2q1l");
    EXPECT_TRUE(random.scriptUsedUp());
    EXPECT_EQ(std::count(random.events.begin(), random.events.end(), 'R'), 10);
    EXPECT_EQ(std::count(random.events.begin(), random.events.end(), 'D'), 19);
    EXPECT_EQ(random.events, repeat("RDD" + repeat("RDD", 3), 2) + "RDD" + "RD");
    EXPECT_EQ(random.reseedTimes, std::vector<std::uint32_t>(10, 777));
}

struct OrderCase {
    int length;
    int group;
    bool upper;
    std::string events;
};

TEST(BuildNeighbourhood, ReseedsAndDrawsInItsFixedOrder) {
    const std::string step = "RD";
    const std::string upperStep = "RDD";
    const std::string anchor = "RDD";
    const OrderCase cases[] = {
        {7, 3, false, repeat(anchor + repeat(step, 3), 2) + anchor + step},
        // No tail symbol, yet the tail anchor is drawn.
        {6, 3, true, repeat(anchor + repeat(upperStep, 3), 2) + anchor},
        {5, 1, false, repeat(anchor + step, 5) + anchor},
        {6, 6, false, anchor + repeat(step, 6) + anchor},
        {10, 4, true, repeat(anchor + repeat(upperStep, 4), 2) + anchor + repeat(step, 2)},
        // A group of 0 or one above the length: the tail anchor makes the whole password.
        {5, 0, true, anchor + repeat(step, 5)},
        {2, 3, true, anchor + repeat(step, 2)},
    };
    const KeyGrid grid = filledGrid();
    FixedClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "L " << c.length << " G " << c.group << " upper " << c.upper);
        SecureRandom secure(testing::testKey(3));
        RecordingRandom random(secure);
        Draws draws(random, clock);
        const NeighbourhoodSettings settings{static_cast<std::int16_t>(c.length), 1,
                                             static_cast<std::uint8_t>(c.group)};
        EXPECT_EQ(buildNeighbourhood(grid, settings, c.upper, draws).size(),
                  static_cast<std::size_t>(c.length));
        EXPECT_EQ(random.events, c.events);
    }
}

struct CountCase {
    int length;
    int group;
    int groups;
};

// Every symbol of a group lies next to one anchor, and the tail (never uppercased) next to
// another, so the anchor is taken by value and never wanders.
TEST(BuildNeighbourhood, KeepsEachGroupAndTheTailAroundOneAnchor) {
    const CountCase cases[] = {{6, 3, 2}, {7, 3, 2},     {10, 4, 2},   {6, 6, 1},
                               {5, 1, 5}, {600, 255, 2}, {999, 7, 142}};
    const KeyGrid grid = filledGrid();
    auto position = [&](char symbol) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol)));
        for (int r = 0; r < kGridRows; ++r) {
            for (int c = 0; c < kGridColumns; ++c) {
                if (grid[r][c][0] == lower)
                    return std::pair{r, c};
            }
        }
        ADD_FAILURE() << "symbol " << symbol << " is not on the grid";
        return std::pair{-9, -9};
    };
    auto aroundOneKey = [&](std::string_view run) {
        for (int r = 0; r < kGridRows; ++r) {
            for (int c = 0; c < kGridColumns; ++c) {
                const bool all = std::all_of(run.begin(), run.end(), [&](char s) {
                    const auto [sr, sc] = position(s);
                    return std::abs(sr - r) <= 1 && std::abs(sc - c) <= 1;
                });
                if (all)
                    return true;
            }
        }
        return false;
    };
    FixedClock clock;
    SecureRandom random(testing::testKey(4));
    Draws draws(random, clock);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "L " << c.length << " G " << c.group);
        for (int run = 0; run < 20; ++run) {
            const std::string password = buildNeighbourhood(
                grid, {static_cast<std::int16_t>(c.length), 1, static_cast<std::uint8_t>(c.group)},
                true, draws);
            EXPECT_EQ(password.size(), static_cast<std::size_t>(c.length));
            if (password.size() != static_cast<std::size_t>(c.length))
                break;
            const std::size_t groupSymbols = static_cast<std::size_t>(c.groups * c.group);
            for (std::size_t start = 0; start < groupSymbols; start += c.group) {
                EXPECT_TRUE(aroundOneKey(std::string_view(password).substr(start, c.group)))
                    << password.substr(start, c.group);
            }
            const std::string tail = password.substr(groupSymbols);
            EXPECT_TRUE(aroundOneKey(tail)) << tail;
            EXPECT_TRUE(std::none_of(tail.begin(), tail.end(), ::isupper)) << tail;
        }
    }
}

TEST(BuildNeighbourhood, RadiusZeroRepeatsTheAnchorAndUppercaseIsOptional) {
    const KeyGrid grid = filledGrid();
    FixedClock clock;
    SecureRandom random(testing::testKey(5));
    Draws draws(random, clock);
    for (bool upper : {false, true}) {
        SCOPED_TRACE(upper);
        bool sawUpper = false;
        for (int run = 0; run < 50; ++run) {
            const std::string password = buildNeighbourhood(grid, {999, 0, 9}, upper, draws);
            for (std::size_t start = 0; start < password.size(); start += 9) {
                const char first = static_cast<char>(std::tolower(password[start]));
                for (std::size_t i = start; i < start + 9; ++i) {
                    ASSERT_EQ(std::tolower(password[i]), first) << password.substr(start, 9);
                }
            }
            const bool any = std::any_of(password.begin(), password.end(), ::isupper);
            sawUpper = sawUpper || any;
        }
        EXPECT_EQ(sawUpper, upper);
    }
}

// With R = 0 and G = 1 every symbol is its own anchor's key, so the anchors can be counted.
TEST(BuildNeighbourhood, AnchorsFavourInnerKeysAndUppercaseIsAFairCoin) {
    const KeyGrid grid = filledGrid();
    FixedClock clock;
    SecureRandom random(testing::testKey(6));
    Draws draws(random, clock);
    constexpr int kRuns = 2000;
    std::map<char, long long> anchors;
    long long letters = 0;
    long long upper = 0;
    for (int run = 0; run < kRuns; ++run) {
        for (char s : buildNeighbourhood(grid, {999, 0, 1}, true, draws)) {
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(s)));
            ++anchors[lower];
            if (std::isalpha(static_cast<unsigned char>(s))) {
                ++letters;
                if (std::isupper(static_cast<unsigned char>(s)))
                    ++upper;
            }
        }
    }
    std::map<char, double> weights;
    for (int r = 0; r < kGridRows; ++r) {
        const double rowWeight = (r == 0 || r == 3) ? 1.0 / 6 : 1.0 / 3;
        for (int c = 0; c < kGridColumns; ++c) {
            const double columnWeight = (c == 0 || c == 9) ? 1.0 / 18 : 1.0 / 9;
            weights[grid[r][c][0]] = rowWeight * columnWeight;
        }
    }
    testing::expectFrequencies(anchors, weights, 999LL * kRuns);
    testing::expectFrequencies(std::map<bool, long long>{{true, upper}, {false, letters - upper}},
                               std::map<bool, double>{{true, 0.5}, {false, 0.5}}, letters);
}

// The builder looks its steps up in a table made once; every entry must be GetOrvikSim's.
TEST(NeighbourhoodBuilder, StepsLandWhereGetOrvikSimDoesAndStayReusable) {
    const KeyGrid grid = filledGrid();
    FixedClock clock;
    for (int radius : {0, 1, 2, 3, 4, 9, 10, 255}) {
        const NeighbourhoodBuilder group(grid, {1, static_cast<std::uint8_t>(radius), 1}, false);
        const NeighbourhoodBuilder tail(grid, {1, static_cast<std::uint8_t>(radius), 0}, false);
        std::string groupSymbols, tailSymbols, expected;
        for (int row = 1; row <= kGridRows; ++row) {
            for (int column = 1; column <= kGridColumns; ++column) {
                for (int d = 0; d < kDirections; ++d) {
                    const float anchor[] = {columnDraw(column), rowDraw(row)};
                    RecordingRandom stepper({directionDraw(d)});
                    Draws stepDraws(stepper, clock);
                    expected += GetOrvikSim(grid, static_cast<std::uint8_t>(radius),
                                            static_cast<std::uint8_t>(column),
                                            static_cast<std::uint8_t>(row), stepDraws);

                    // A group of one, then the tail anchor with nothing around it.
                    RecordingRandom first({anchor[0], anchor[1], directionDraw(d), 0, 0});
                    Draws firstDraws(first, clock);
                    group.build(firstDraws, groupSymbols);
                    // No group: the tail anchor makes the symbol.
                    RecordingRandom second({anchor[0], anchor[1], directionDraw(d)});
                    Draws secondDraws(second, clock);
                    tail.build(secondDraws, tailSymbols);
                }
            }
        }
        SCOPED_TRACE(radius);
        EXPECT_EQ(groupSymbols, expected);
        EXPECT_EQ(tailSymbols, expected);
    }
}

}  // namespace
}  // namespace orvik::generation
