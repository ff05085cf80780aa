// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace orvik::testing {

// Each observed count lies within six standard deviations of its binomial expectation. For a
// correct build a single cell misses with probability about 2e-9, so even a table of a hundred
// cells fails by chance less than once in a million runs.
template <typename Key>
void expectFrequencies(const std::map<Key, long long>& counts,
                       const std::map<Key, double>& probabilities, long long trials) {
    for (const auto& [key, p] : probabilities) {
        const auto found = counts.find(key);
        const double observed = found == counts.end() ? 0.0 : static_cast<double>(found->second);
        const double expected = p * static_cast<double>(trials);
        const double sigma = std::sqrt(expected * (1.0 - p));
        EXPECT_NEAR(observed, expected, 6.0 * sigma) << "outcome " << ::testing::PrintToString(key);
    }
    for (const auto& [key, count] : counts) {
        EXPECT_TRUE(probabilities.count(key))
            << "unexpected outcome " << ::testing::PrintToString(key) << " seen " << count << "x";
    }
}

}  // namespace orvik::testing
