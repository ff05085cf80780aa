// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/charset.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
namespace {

using testing::FixedClock;
using testing::RecordingRandom;

constexpr const char* kLower = "qwertyuiopasdfghjklzxcvbnm";
constexpr const char* kDigits = "1234567890";
constexpr const char* kSpecial = "!@#$%^&()_-+=[]\\:;?/><";
constexpr const char* kUpper = "QWERTYUIOPASDFGHJKLZXCVBNM";

std::string join(std::initializer_list<std::string_view> runs) {
    std::string joined;
    for (auto run : runs)
        joined.append(run);
    return joined;
}

struct SetCase {
    CharsetOptions options;
    std::string set;
    char last;
};

const SetCase kSets[] = {
    {{false, false, false}, kLower, 'm'},
    {{true, false, false}, join({kLower, kDigits}), '0'},
    {{false, true, false}, join({kLower, kSpecial}), '<'},
    {{true, true, false}, join({kLower, kDigits, kSpecial}), '<'},
    {{false, false, true}, join({kLower, kUpper}), 'M'},
    {{true, false, true}, join({kLower, kDigits, kUpper}), 'M'},
    {{false, true, true}, join({kLower, kSpecial, kUpper}), 'M'},
    {{true, true, true}, join({kLower, kDigits, kSpecial, kUpper}), 'M'},
};

std::string describe(const CharsetOptions& o) {
    return join({"digits ", o.digits ? "on" : "off", ", special ", o.special ? "on" : "off",
                 ", upper ", o.upper ? "on" : "off"});
}

TEST(SymbolSet, JoinsTheRunsInTheirOrder) {
    const std::size_t sizes[] = {26, 36, 48, 58, 52, 62, 74, 84};
    for (std::size_t i = 0; i < std::size(kSets); ++i) {
        SCOPED_TRACE(describe(kSets[i].options));
        const std::string set = symbolSet(kSets[i].options);
        EXPECT_EQ(set, kSets[i].set);
        EXPECT_EQ(set.size(), sizes[i]);
        EXPECT_EQ(set.back(), kSets[i].last);
    }
}

TEST(BuildCharset, DrawsAgainOnZeroAndRoundsTiesToEven) {
    // n = 26: 0.01 * 26 rounds to 0 and is drawn again; 6.5 is a tie and goes to 6 ("y").
    RecordingRandom random({0.01f, 0.02f, 0.25f, 0.5f, 0.97f, 0.99f});
    FixedClock clock;
    Draws draws(random, clock);
    EXPECT_EQ(buildCharset(5, {}, draws), "qydnm");
    EXPECT_TRUE(random.scriptUsedUp());
    EXPECT_EQ(random.events, "RDDDDDD");
}

TEST(BuildCharset, SeedsOnlyWhenNothingHasSeededTheGenerator) {
    FixedClock clock(1234);
    {
        SecureRandom secure(testing::testKey(7));
        RecordingRandom random(secure);
        Draws draws(random, clock);
        buildCharset(3, {}, draws);
        buildCharset(4, {}, draws);
        EXPECT_EQ(random.events, "RDDDDDDD");
        EXPECT_EQ(random.reseedTimes, std::vector<std::uint32_t>{1234});
    }
    {
        SecureRandom secure(testing::testKey(7));
        RecordingRandom random(secure);
        Draws draws(random, clock);
        draws.reseed();  // as a neighbourhood build would have done
        random.events.clear();
        buildCharset(3, {}, draws);
        EXPECT_EQ(random.events, "DDD");
    }
}

TEST(BuildCharset, MakesExactlyTheLengthFromTheCurrentSet) {
    FixedClock clock;
    SecureRandom random(testing::testKey(8));
    Draws draws(random, clock);
    for (const auto& set : kSets) {
        SCOPED_TRACE(describe(set.options));
        for (std::int16_t length : {1, 2, 999}) {
            const std::string password = buildCharset(length, set.options, draws);
            EXPECT_EQ(password.size(), static_cast<std::size_t>(length));
            EXPECT_EQ(password.find_first_not_of(set.set), std::string::npos) << password;
        }
    }
}

TEST(BuildCharset, TwoBuildsInARowContinueTheSequence) {
    FixedClock clock;
    SecureRandom random(testing::testKey(9));
    Draws draws(random, clock);
    const std::string first = buildCharset(32, {true, true, true}, draws);
    const std::string second = buildCharset(32, {true, true, true}, draws);
    EXPECT_NE(first, second);
}

// Every position but the last has weight 2/(2n - 1), the last 1/(2n - 1).
TEST(BuildCharset, LastSymbolOfEverySetHasHalfTheWeight) {
    FixedClock clock;
    SecureRandom random(testing::testKey(10));
    Draws draws(random, clock);
    constexpr long long kSymbols = 999LL * 1500;
    for (const auto& set : kSets) {
        SCOPED_TRACE(describe(set.options));
        std::map<char, long long> counts;
        for (int run = 0; run < 1500; ++run) {
            for (char s : buildCharset(999, set.options, draws))
                ++counts[s];
        }
        const double n = static_cast<double>(set.set.size());
        std::map<char, double> weights;
        for (char s : set.set)
            weights[s] = (s == set.last ? 1.0 : 2.0) / (2.0 * n - 1.0);
        testing::expectFrequencies(counts, weights, kSymbols);
    }
}

}  // namespace
}  // namespace orvik::generation
