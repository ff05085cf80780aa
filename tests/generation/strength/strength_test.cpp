// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/strength.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "generation/builders/charset.h"
#include "tests/support/filled_grid.h"
#include "tests/support/scripted_choices.h"

namespace orvik::generation {
namespace {

using testing::filledGrid;

double entropy(const std::unordered_map<std::string, double>& distribution) {
    double h = 0;
    for (const auto& [outcome, p] : distribution)
        h -= p * std::log2(p);
    return h;
}

// Every password the builder can make, with its probability.
std::unordered_map<std::string, double> allPasswords(const NeighbourhoodSettings& settings,
                                                     bool upper) {
    const testing::AllPasswords all = testing::allPasswords(filledGrid(), settings, upper);
    std::unordered_map<std::string, double> passwords;
    for (const auto& [password, parts] : all.parts)
        passwords[password] = static_cast<double>(parts) / static_cast<double>(all.whole);
    return passwords;
}

struct BruteCase {
    NeighbourhoodSettings settings;  // length, radius, group
    bool upper;
};

TEST(NeighbourhoodStrength, EqualsTheEntropyOfEveryPasswordTheBuilderCanMake) {
    const BruteCase cases[] = {
        {{3, 1, 3}, true},   {{3, 1, 3}, false}, {{4, 1, 4}, false}, {{2, 1, 1}, true},
        {{3, 1, 2}, false},  {{3, 0, 3}, true},  {{2, 2, 1}, false}, {{3, 9, 3}, false},
        {{3, 255, 3}, true}, {{3, 1, 0}, false}, {{1, 3, 1}, true},  {{2, 4, 2}, true},
    };
    const KeyGrid grid = filledGrid();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "L=" << c.settings.length << " R=" << int(c.settings.radius)
                     << " G=" << int(c.settings.group) << " upper=" << c.upper);
        const double exact = entropy(allPasswords(c.settings, c.upper));
        const Strength figure = neighbourhoodStrength(grid, c.settings, c.upper);
        EXPECT_TRUE(figure.exact());
        EXPECT_NEAR(figure.bits, exact, 1e-9);
    }
}

// Beyond what it may count, the figure lies between bounds that hold the truth, and that close
// in on it as more of the part is counted: a group of four, up to three of its steps.
TEST(NeighbourhoodStrength, BeyondItsCountingIsBetweenBoundsThatCloseWithIt) {
    const KeyGrid grid = filledGrid();
    for (const bool upper : {false, true}) {
        SCOPED_TRACE(upper);
        const NeighbourhoodSettings settings{4, 1, 4};
        const double exact = entropy(allPasswords(settings, upper));
        std::vector<double> widths;
        // What none, one, two and three steps of a group take to count.
        for (std::uint64_t allowance : {1ull, 400ull, 2000ull, 8000ull}) {
            SCOPED_TRACE(allowance);
            const Strength bound = neighbourhoodStrength(grid, settings, upper, allowance);
            EXPECT_FALSE(bound.exact());
            EXPECT_LE(bound.bits, exact + 1e-9);
            EXPECT_GE(bound.upper, exact - 1e-9);
            if (!widths.empty()) {
                EXPECT_LE(bound.upper - bound.bits, widths.back() + 1e-12);
            }
            widths.push_back(bound.upper - bound.bits);
        }
        EXPECT_LT(widths.back(), widths.front() - 0.01);
    }
}

// Column 1 and 10 take half the draws of the others, rows 1 and 4 likewise.
double anchorEntropy() {
    const double column = 2 * (1.0 / 18) * std::log2(18.0) + 8 * (1.0 / 9) * std::log2(9.0);
    const double row = 2 * (1.0 / 6) * std::log2(6.0) + 2 * (1.0 / 3) * std::log2(3.0);
    return column + row;
}

TEST(NeighbourhoodStrength, KnownFigures) {
    const KeyGrid grid = filledGrid();
    // Radius 0: every step gives the anchor, so a group carries its anchor's entropy only.
    EXPECT_NEAR(neighbourhoodStrength(grid, {6, 0, 3}, false).bits, 2 * anchorEntropy(), 1e-5);
    // A tail of one symbol adds a whole anchor's worth.
    EXPECT_NEAR(neighbourhoodStrength(grid, {7, 0, 3}, false).bits, 3 * anchorEntropy(), 1e-5);
    // Nothing to make, nothing to guess.
    EXPECT_EQ(neighbourhoodStrength(grid, {0, 1, 3}, true).bits, 0.0);

    // Longer passwords of the same settings are stronger, and uppercase adds to every group.
    const double six = neighbourhoodStrength(grid, {6, 1, 3}, false).bits;
    const double twelve = neighbourhoodStrength(grid, {12, 1, 3}, false).bits;
    EXPECT_NEAR(twelve, 2 * six, 1e-9);
    EXPECT_GT(neighbourhoodStrength(grid, {6, 1, 3}, true).bits, six + 2.0);

    // Groups of 255 are far beyond counting, but a string of 255 steps all but names its anchor:
    // the bounds meet within a billionth of a bit.
    const Strength long999 = neighbourhoodStrength(grid, {999, 1, 255}, true);
    EXPECT_GT(long999.bits, 999 * 1.0);
    EXPECT_LT(long999.upper - long999.bits, 1e-9);
}

TEST(CharsetStrength, IsTheLengthTimesTheEntropyOfTheSetWithItsHalfWeightLastSymbol) {
    struct Case {
        CharsetOptions options;
        int size;
    };
    const Case cases[] = {
        {{false, false, false}, 26}, {{true, false, false}, 36}, {{false, true, false}, 48},
        {{false, false, true}, 52},  {{true, true, true}, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(symbolSet(c.options).size(), static_cast<std::size_t>(c.size));
        // n - 1 symbols of weight 1 and one of weight 1/2.
        const double n = c.size;
        const double perSymbol = std::log2(n - 0.5) + 0.5 / (n - 0.5);
        EXPECT_NEAR(charsetStrength(16, c.options), 16 * perSymbol, 1e-5);
        EXPECT_NEAR(charsetStrength(1, c.options), perSymbol, 1e-6);
    }
    EXPECT_EQ(charsetStrength(0, {}), 0.0);
}

}  // namespace
}  // namespace orvik::generation
