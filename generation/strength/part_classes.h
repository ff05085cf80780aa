// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "generation/strength/histogram.h"
#include "generation/strength/part_model.h"

// A part's strings counted exactly, by class. Given its anchor a part's steps are independent and
// alike, so a string's probability depends only on how often it holds each base symbol: each
// multiset of base symbols that some anchor's steps can all give is one class, of
//     size! / (product of the multiplicities!) * 2^(letters in a cased part)
// strings, each of probability
//     (sum over anchors a of w_a * product over x of q_a(x)^n_x) * 2^-(letters).
// Strings that several anchors make are summed in it, as they must be.
namespace orvik::generation::guessing {

struct PartCount {
    Distribution classes;           // the strings of exactly `size` steps
    std::vector<double> entropies;  // H(S_1..S_d) for every d from 0 to `size`, exactly
};

// The part's items instead of its strings: a string with the anchor that made it, each with the
// probability that anchor gives it, so that a string that several anchors make stands once for
// each. Given its anchor a string's probability depends only on how many of its steps have each
// probability, so the items are counted by how many steps each distinct probability takes. Their
// G and G10 are at least the strings' (a string is found no later than its first item), and the
// k likeliest strings weigh at most the k likeliest items and the mass that a string's likeliest
// item leaves to its others, the Bayes error of telling the anchor from the string
// (bayesErrorBound). Nothing when that takes more than `allowance` classes or a double could not
// hold the counts.
std::optional<Distribution> countItems(const PartModel& part, int size, double allowance);

// The chance that a string's likeliest anchor is not the one that made it, bounded pair by pair:
// sum over pairs of sum over strings of min(w_a P_a, w_b P_b) <= sqrt(w_a w_b) BC_ab^size.
double bayesErrorBound(const PartModel& part, int size);

// The multisets of up to `size` base symbols that counting `size` steps visits, one for each
// anchor that can make it: the work it takes.
double countingWork(const PartModel& part, int size);

// The classes and entropies, or nothing when that takes more than `allowance` multisets or a
// double could not hold the weights.
std::optional<PartCount> countPart(const PartModel& part, int size, double allowance);

}  // namespace orvik::generation::guessing
