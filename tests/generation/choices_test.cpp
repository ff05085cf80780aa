// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/choices.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
namespace {

using testing::FixedClock;

// Hands out the given 64-bit words, then all ones.
class WordSource final : public RandomSource {
  public:
    explicit WordSource(std::deque<std::uint64_t> words) : words_(std::move(words)) {}
    void reseed(std::uint32_t) override {}
    float draw() override { return 0; }
    std::uint64_t drawBits() override {
        if (words_.empty())
            return ~std::uint64_t{0};
        const std::uint64_t word = words_.front();
        words_.pop_front();
        return word;
    }

  private:
    std::deque<std::uint64_t> words_;
};

// Every value of the bits a choice takes, counted: a choice of m values keeps exactly
// 2^bits / m (rounded down) of them for each, throws the rest away (the next bits, all ones
// here, give the last outcome instead), and maps its values onto the outcomes with the first and
// last at one value and every other at two.
TEST(CompactChoices, MapTheirBitsOntoTheDescribedWeightsExactly) {
    FixedClock clock;
    const auto outcomes = [&](int bits, const std::function<int(CompactChoices&)>& choose) {
        std::map<int, int> seen;
        for (std::uint64_t v = 0; v < (std::uint64_t{1} << bits); ++v) {
            WordSource source({v});
            Draws draws(source, clock);
            CompactChoices choices(draws);
            ++seen[choose(choices)];
        }
        return seen;
    };
    // Eight bits for the 18 column values: 14 values each, 4 thrown away.
    const int column = 256 / 18, columnRest = 256 % 18;
    EXPECT_EQ(outcomes(8, [](CompactChoices& c) { return c.column(); }),
              (std::map<int, int>{{1, column},
                                  {2, 2 * column},
                                  {3, 2 * column},
                                  {4, 2 * column},
                                  {5, 2 * column},
                                  {6, 2 * column},
                                  {7, 2 * column},
                                  {8, 2 * column},
                                  {9, 2 * column},
                                  {10, column + columnRest}}));
    const int row = 256 / 6, rowRest = 256 % 6;
    EXPECT_EQ(outcomes(8, [](CompactChoices& c) { return c.row(); }),
              (std::map<int, int>{{1, row}, {2, 2 * row}, {3, 2 * row}, {4, row + rowRest}}));
    // Four bits for the 16 direction values: none thrown away.
    EXPECT_EQ(outcomes(4, [](CompactChoices& c) { return c.direction(); }),
              (std::map<int, int>{
                  {0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 1}}));
    EXPECT_EQ(outcomes(1, [](CompactChoices& c) { return c.upper() ? 1 : 0; }),
              (std::map<int, int>{{0, 1}, {1, 1}}));
    // A set of 4: sixteen bits for its seven values.
    const int position = 65536 / 7, positionRest = 65536 % 7;
    EXPECT_EQ(outcomes(16, [](CompactChoices& c) { return c.position(4); }),
              (std::map<int, int>{{1, 2 * position},
                                  {2, 2 * position},
                                  {3, 2 * position},
                                  {4, position + positionRest}}));
}

// Drawn from the real generator, each choice follows its exact weights; a reseed with a new
// time drops the bits left from the old state.
TEST(CompactChoices, FromTheGeneratorFollowTheirWeights) {
    SecureRandom random(testing::testKey(31));
    FixedClock clock;
    Draws draws(random, clock);
    CompactChoices choices(draws);
    choices.reseed();
    constexpr long long kTrials = 300'000;
    std::map<int, long long> columns, rows, directions, positions;
    std::map<bool, long long> upper;
    for (long long i = 0; i < kTrials; ++i) {
        ++columns[choices.column()];
        ++rows[choices.row()];
        ++directions[choices.direction()];
        ++upper[choices.upper()];
        ++positions[choices.position(84)];
    }
    std::map<int, double> column, row, direction, position;
    for (int c = 1; c <= 10; ++c)
        column[c] = (c == 1 || c == 10 ? 1.0 : 2.0) / 18;
    for (int r = 1; r <= 4; ++r)
        row[r] = (r == 1 || r == 4 ? 1.0 : 2.0) / 6;
    for (int d = 0; d <= 8; ++d)
        direction[d] = (d == 0 || d == 8 ? 1.0 : 2.0) / 16;
    for (int p = 1; p <= 84; ++p)
        position[p] = (p == 84 ? 1.0 : 2.0) / 167;
    testing::expectFrequencies(columns, column, kTrials);
    testing::expectFrequencies(rows, row, kTrials);
    testing::expectFrequencies(directions, direction, kTrials);
    testing::expectFrequencies(upper, std::map<bool, double>{{false, 0.5}, {true, 0.5}}, kTrials);
    testing::expectFrequencies(positions, position, kTrials);
}

TEST(CompactChoices, ANewTimeDropsTheBitsLeftFromTheOldState) {
    FixedClock clock;
    WordSource source({~std::uint64_t{0}, 0});
    Draws draws(source, clock);
    CompactChoices choices(draws);
    choices.reseed();
    EXPECT_TRUE(choices.upper());
    choices.reseed();  // the same second: the bits go on
    EXPECT_TRUE(choices.upper());
    clock.seconds += 1;
    choices.reseed();
    EXPECT_FALSE(choices.upper()) << "a bit of the old state was used";
}

}  // namespace
}  // namespace orvik::generation
