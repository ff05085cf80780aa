// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <vector>

#include "generation/strength/guess_classes.h"

// A neighbourhood password's guesses from its parts: the classes of one group's strings and of
// the tail's, put together by histograms of log2 p that bound the figures from both sides.
namespace orvik::generation::guessing {

// Given its anchor a group's steps are independent and alike, so a string's probability,
//     sum over anchors a of w_a * product over its symbols s of q_a(s),
// depends only on which symbols it holds how often: each multiset of symbols that some anchor's
// steps can all give is one class, of size! / (product of the multiplicities!) strings. Strings
// that several anchors make are summed in it, as they must be.
struct Distribution {
    std::vector<double> probabilities;
    std::vector<double> counts;
};

// One group's or the tail's classes with what the histograms need of them.
struct Part {
    Distribution d;
    std::vector<double> t;  // T = -log2 p of each class
    double lowest = 0, highest = 0;

    // The spread of T under weights count * 2^(-theta T), which sets how wide the sum's
    // histogram gets.
    double deviation(double theta) const {
        double total = 0, sum = 0, squares = 0;
        for (std::size_t j = 0; j < t.size(); ++j) {
            const double w = d.counts[j] * std::exp2(-theta * (t[j] - lowest));
            total += w;
            sum += w * (t[j] - lowest);
            squares += w * (t[j] - lowest) * (t[j] - lowest);
        }
        const double mean = sum / total;
        return std::sqrt(std::max(0.0, squares / total - mean * mean));
    }
    double log2MostLikely() const { return -lowest; }
    double log2RootSum() const {
        double sum = 0;
        for (std::size_t j = 0; j < t.size(); ++j)
            sum += d.counts[j] * std::sqrt(d.probabilities[j]);
        return std::log2(sum);
    }
    double log2Strings() const {
        double sum = 0;
        for (const double c : d.counts)
            sum += c;
        return std::log2(sum);
    }
};

Part partOf(Distribution d);

// G and G10 of `groups` groups and a tail, bounded from below and from above: with theta 1/2 the
// bounds of G, with 1 those of G10; about `products` products of bins.
struct Combined {
    Log2Guesses low, high;
};
// `unheld` is mass that the classes of the parts may leave out, which G10's lower bound must
// count as taken at once (the Bayes error of parts counted by their items).
Combined combine(const Part& group, const Part& tail, int groups, double theta, double products,
                 double unheld = 0);

}  // namespace orvik::generation::guessing
