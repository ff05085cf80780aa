// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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

// Pearson's statistic of `counts` over `cells` equally likely outcomes stays below the
// Wilson–Hilferty quantile at z = 5.3, which a uniform source exceeds with probability below
// 1e-7 at every number of degrees of freedom from 3 up (checked against the exact tail of the
// chi-square law). An outcome never seen counts as 0. Give at least 20 trials a cell, so that
// the statistic follows its law.
template <typename Key>
void expectUniform(const std::map<Key, long long>& counts, std::size_t cells, long long trials) {
    ASSERT_GT(cells, 1u);
    EXPECT_EQ(counts.size(), cells) << "outcomes seen, of all that are possible";
    const double expected = static_cast<double>(trials) / static_cast<double>(cells);
    double statistic = 0;
    for (const auto& [key, count] : counts) {
        const double d = static_cast<double>(count) - expected;
        statistic += d * d / expected;
    }
    // Outcomes never seen add their whole expectation.
    statistic += static_cast<double>(cells - std::min(cells, counts.size())) * expected;
    const double df = static_cast<double>(cells - 1);
    const double z = 5.3;
    const double bound = df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3);
    EXPECT_LT(statistic, bound) << "over " << cells << " outcomes and " << trials << " trials";
}

}  // namespace orvik::testing
