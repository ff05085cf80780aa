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

// The multisets of up to `size` base symbols that counting `size` steps visits, one for each
// anchor that can make it: the work it takes.
double countingWork(const PartModel& part, int size);

// The classes and entropies, or nothing when that takes more than `allowance` multisets or a
// double could not hold the weights.
std::optional<PartCount> countPart(const PartModel& part, int size, double allowance);

}  // namespace orvik::generation::guessing
