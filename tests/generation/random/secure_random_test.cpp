// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/random/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
namespace {

std::vector<float> take(RandomSource& random, int n) {
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(random.draw());
    return values;
}

TEST(SecureRandom, DrawsLieInTheUnitIntervalOnA24BitGrid) {
    SecureRandom random(testing::testKey(11));
    for (int i = 0; i < 200'000; ++i) {
        const float u = random.draw();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        const double scaled = static_cast<double>(u) * 16777216.0;
        ASSERT_EQ(scaled, std::floor(scaled)) << u;
    }
}

// Each of the 24 bits is a fair coin; a generator that repeated, truncated or stuck bits fails.
TEST(SecureRandom, EveryBitOfADrawIsFair) {
    SecureRandom random(testing::testKey(12));
    constexpr long long kDraws = 400'000;
    std::map<int, long long> ones;
    for (long long i = 0; i < kDraws; ++i) {
        const auto bits =
            static_cast<std::uint32_t>(static_cast<double>(random.draw()) * 16777216.0);
        for (int b = 0; b < 24; ++b) {
            if (bits >> b & 1u)
                ++ones[b];
        }
    }
    for (int b = 0; b < 24; ++b) {
        SCOPED_TRACE(b);
        testing::expectFrequencies(std::map<bool, long long>{{true, ones[b]}},
                                   std::map<bool, double>{{true, 0.5}}, kDraws);
    }
}

// The same for the 64 bits taken at once, mixed with 24-bit draws as the builders mix them.
TEST(SecureRandom, EveryBitOfA64BitDrawIsFair) {
    SecureRandom random(testing::testKey(15));
    constexpr long long kDraws = 200'000;
    std::map<int, long long> ones;
    for (long long i = 0; i < kDraws; ++i) {
        if (i % 7 == 0)
            random.draw();
        const std::uint64_t bits = random.drawBits();
        for (int b = 0; b < 64; ++b) {
            if (bits >> b & 1u)
                ++ones[b];
        }
    }
    for (int b = 0; b < 64; ++b) {
        SCOPED_TRACE(b);
        testing::expectFrequencies(std::map<bool, long long>{{true, ones[b]}},
                                   std::map<bool, double>{{true, 0.5}}, kDraws);
    }
}

// Words taken many at a time are the words taken one by one, across the generator's blocks and
// after 24-bit draws that leave its place between two words.
TEST(SecureRandom, WordsTakenTogetherAreTheWordsTakenOneByOne) {
    SecureRandom single(testing::testKey(16));
    SecureRandom together(testing::testKey(16));
    for (const std::size_t count : {1u, 7u, 600u, 3u, 1100u, 2u}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(single.draw(), together.draw());
        std::vector<std::uint64_t> one(count), all(count);
        for (auto& word : one)
            word = single.drawBits();
        together.drawWords(all.data(), all.size());
        EXPECT_EQ(one, all);
    }
}

// A whole block made in the caller's room gives the same words as well, and leaves nothing of
// the key or of a word behind it: after a 24-bit draw, at a block's end, with too little room.
TEST(SecureRandom, BlocksMadeInTheCallersRoomAreTheWordsTakenOneByOne) {
    SecureRandom single(testing::testKey(17));
    SecureRandom blocks(testing::testKey(17));
    std::vector<std::uint64_t> one, some;
    for (const std::size_t room :
         {SecureRandom::kBlockWords, std::size_t{5}, SecureRandom::kBlockWords,
          SecureRandom::kBlockWords + 3, SecureRandom::kBlockWords, std::size_t{1}}) {
        SCOPED_TRACE(room);
        EXPECT_EQ(single.draw(), blocks.draw());
        std::vector<std::uint64_t> words(room + 4, 7);
        for (std::size_t taken = 0; taken < 2 * SecureRandom::kBlockWords;) {
            const std::size_t got = blocks.drawSomeWords(words.data(), room);
            ASSERT_GE(got, 1u);
            ASSERT_LE(got, room);
            some.insert(some.end(), words.begin(), words.begin() + static_cast<long>(got));
            for (std::size_t i = got; i < room; ++i)  // untouched, or wiped
                ASSERT_TRUE(words[i] == 7 || words[i] == 0) << "a copy left at " << i;
            for (std::size_t i = room; i < words.size(); ++i)
                ASSERT_EQ(words[i], 7u) << "written beyond the room at " << i;
            std::fill(words.begin(), words.begin() + static_cast<long>(room), 7);
            for (std::size_t i = 0; i < got; ++i)
                one.push_back(single.drawBits());
            taken += got;
        }
    }
    EXPECT_EQ(some, one);
}

TEST(SecureRandom, TheSameKeyGivesTheSameDrawsAndAnotherKeyOthers) {
    SecureRandom a(testing::testKey(13));
    SecureRandom b(testing::testKey(13));
    SecureRandom c(testing::testKey(14));
    const auto fromA = take(a, 2000);
    EXPECT_EQ(fromA, take(b, 2000));
    EXPECT_NE(fromA, take(c, 2000));
}

TEST(SecureRandom, EntropyKeyedGeneratorsDiffer) {
    SecureRandom a;
    SecureRandom b;
    EXPECT_NE(take(a, 16), take(b, 16));
}

// Reseeds within one second all pass the same time: they must neither restart nor repeat.
TEST(SecureRandom, AReseedWithTheTimeAlreadyFoldedGoesOn) {
    SecureRandom reseeded(testing::testKey(15));
    SecureRandom once(testing::testKey(15));
    reseeded.reseed(500);
    once.reseed(500);
    std::vector<float> drawsBetweenReseeds;
    for (int i = 0; i < 1000; ++i) {
        reseeded.reseed(500);
        drawsBetweenReseeds.push_back(reseeded.draw());
    }
    EXPECT_EQ(drawsBetweenReseeds, take(once, 1000));
    const std::map<float, int> distinct = [&] {
        std::map<float, int> m;
        for (float u : drawsBetweenReseeds)
            ++m[u];
        return m;
    }();
    EXPECT_GT(distinct.size(), 990u) << "draws after equal reseeds keep varying";
}

TEST(SecureRandom, ANewTimeChangesTheContinuationButNeverRestartsIt) {
    SecureRandom plain(testing::testKey(16));
    SecureRandom later(testing::testKey(16));
    SecureRandom back(testing::testKey(16));
    const auto start = take(plain, 10);
    EXPECT_EQ(take(later, 10), start);
    EXPECT_EQ(take(back, 10), start);

    later.reseed(100);
    const auto afterNewTime = take(later, 50);
    EXPECT_NE(afterNewTime, take(plain, 50));

    // Folding the same time in again after another one gives a fresh key, not the old stream.
    back.reseed(100);
    back.reseed(101);
    back.reseed(100);
    EXPECT_NE(take(back, 50), afterNewTime);
}

}  // namespace
}  // namespace orvik::generation
