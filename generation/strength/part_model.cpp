// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/part_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "generation/strength/guess_classes.h"

namespace orvik::generation::guessing {
namespace {

// The test for zero keeps out 0 * log2(0), which is NaN; the term's limit there is 0.
double entropyTerm(double p) {
    return p > 0 ? -p * std::log2(p) : 0.0;
}

char baseOf(char symbol) {
    return symbol >= 'A' && symbol <= 'Z' ? static_cast<char>(symbol - 'A' + 'a') : symbol;
}

}  // namespace

// Base symbols are numbered in the order the anchors first give them, and that number is both the
// index into the tables and the bit in symbolsOf_, so a part may have at most 64.
PartModel::PartModel(const StepModel& model, StepPart part) {
    std::array<int, 256> index;
    index.fill(-1);
    for (int anchor = 0; anchor < kGridCells; ++anchor) {
        const std::span<const char> steps = model.steps(anchor, part);
        const double value = 1.0 / static_cast<double>(steps.size());
        for (const char step : steps) {
            const char base = baseOf(step);
            // Through unsigned char, since a negative char would index before the table.
            int& at = index[static_cast<unsigned char>(base)];
            if (at < 0) {
                at = static_cast<int>(q_.size());
                q_.emplace_back();
                // Only a cased part's steps give capitals, as many as the letters themselves.
                doubled_.push_back(part == StepPart::CasedGroup && base >= 'a' && base <= 'z');
                anchorsOf_.push_back(0);
            }
            const auto x = static_cast<std::size_t>(at);
            // Added, not set, as both cases land on one base symbol: of the steps a, A, b, B each
            // has 1/4, so q of a is 1/2.
            q_[x][static_cast<std::size_t>(anchor)] += value;
            anchorsOf_[x] |= std::uint64_t{1} << anchor;
            symbolsOf_[static_cast<std::size_t>(anchor)] |= std::uint64_t{1} << at;
        }
    }
    for (int anchor = 0; anchor < kGridCells; ++anchor) {
        anchorEntropy_ += entropyTerm(weight(anchor));
        double given = 0;
        for (int x = 0; x < symbols(); ++x) {
            given += entropyTerm(q(x, anchor));
            // Two halves of q have entropy -2 * (q/2) * log2(q/2) = -q * log2(q) + q, hence q
            // more.
            if (doubled(x))
                given += q(x, anchor);  // the case's bit
        }
        stepEntropy_ += weight(anchor) * given;
    }
}

// Only strings of one repeated symbol need a look: by Hölder's inequality a mixed string's sum
// over the anchors is at most the geometric mean of those its symbols give when repeated.
double PartModel::log2MostLikely(int size) const {
    double most = -kInfinity;
    for (int x = 0; x < symbols(); ++x) {
        double log2P = -kInfinity;
        for (std::uint64_t m = anchorsOf(x); m != 0; m &= m - 1) {
            const int a = std::countr_zero(m);
            log2P = log2Add(log2P, std::log2(weight(a)) + size * std::log2(q(x, a)));
        }
        most = std::max(most, log2P - (doubled(x) ? size : 0));
    }
    return size > 0 ? most : 0.0;
}

namespace {

// log2 of the sum over anchors a of c_a * x_a^size, in logarithms since x^999 leaves a double.
template <typename Term>
double log2OverAnchors(int size, const Term& term) {
    double sum = -kInfinity;
    for (int a = 0; a < kGridCells; ++a) {
        const auto [log2C, x] = term(a);
        if (x > 0)
            sum = log2Add(sum, log2C + size * std::log2(x));
    }
    return sum;
}

}  // namespace

// log2 of the sum over anchors a of w_a^weightPower times, to the power of the size, the sum over
// the part's symbols of their probability to `power`; no step at all makes the one empty string.
double PartModel::log2PowerSum(int size, double power, double weightPower) const {
    if (size <= 0)
        return 0;
    return log2OverAnchors(size, [&](int a) {
        double sum = 0;
        for (std::uint64_t m = symbolsOf(a); m != 0; m &= m - 1) {
            const int x = std::countr_zero(m);
            // A letter stands for two symbols, each of half the probability.
            sum += std::pow(q(x, a), power) * (doubled(x) ? std::exp2(1 - power) : 1.0);
        }
        return std::pair{weightPower * std::log2(weight(a)), sum};
    });
}

// The root of a sum is at most the sum of the roots, so sqrt(sum of w_a P_a) <= sum of sqrt(w_a
// P_a), which factors into one power per anchor.
double PartModel::log2RootSumUpper(int size) const {
    return log2PowerSum(size, 0.5, 0.5);
}

// The larger of two lower bounds. The first takes (2 - sqrt 2) * (w_a P_a w_b P_b)^(1/4) off the
// upper bound for each pair of anchors: two equal terms x give 2 sqrt(x) - (2 - sqrt 2) sqrt(x) =
// sqrt(2x), which is exact.
double PartModel::log2RootSumLower(int size) const {
    if (size <= 0)
        return 0;
    const double upper = log2RootSumUpper(size);
    double log2Correction = -kInfinity;
    for (int a = 0; a < kGridCells; ++a) {
        for (int b = a + 1; b < kGridCells; ++b) {
            double quarters = 0;
            for (std::uint64_t m = symbolsOf(a) & symbolsOf(b); m != 0; m &= m - 1) {
                const int x = std::countr_zero(m);
                // A cased letter is two symbols of half the probability under both anchors: 2 *
                // (1/4)^(1/4) = sqrt 2.
                quarters +=
                    std::pow(q(x, a) * q(x, b), 0.25) * (doubled(x) ? std::numbers::sqrt2 : 1.0);
            }
            if (quarters > 0) {
                log2Correction = log2Add(log2Correction, std::log2(2 - std::numbers::sqrt2) +
                                                             std::log2(weight(a) * weight(b)) / 4 +
                                                             size * std::log2(quarters));
            }
        }
    }
    // The second bound: the root is concave, so the root of the weighted mean is at least the
    // weighted mean of the roots.
    const double concave = log2PowerSum(size, 0.5, 1);
    // upper - correction, in logarithms, where it is positive.
    const double gap = log2Correction - upper;
    // With gap >= 0 the correction eats up the whole upper bound and only the concave bound is
    // left; expm1 keeps 1 - 2^gap accurate for a gap near 0.
    const double paired =
        gap < 0 ? upper + std::log2(-std::expm1(gap * std::numbers::ln2)) : -kInfinity;
    return std::max(paired, concave);
}

// Power 0 makes each symbol count 1 and a cased letter 2; a string that several anchors make is
// counted once for each, hence an upper bound.
double PartModel::log2StringsUpper(int size) const {
    return log2PowerSum(size, 0, 0);
}

double PartModel::log2ItemPowerSum(int size, double lambda) const {
    return log2PowerSum(size, 1 + lambda, 1 + lambda);
}

double PartModel::log2ConfusionMoment(int size, double mu) const {
    if (size <= 0)
        return 0;  // the empty string leaves every anchor as likely as it was
    double log2Kappa = -kInfinity;
    for (int a = 0; a < kGridCells; ++a) {
        for (int b = 0; b < kGridCells; ++b) {
            double c = 0;
            // With b equal to a the loop never runs, so c stays 0 and the pair is skipped. Cased
            // letters need no factor, as the exponents add up to 1: 2 * (1/2)^(1 - mu) * (1/2)^mu
            // = 1.
            for (std::uint64_t m = symbolsOf(a) & symbolsOf(b); b != a && m != 0; m &= m - 1) {
                const int x = std::countr_zero(m);
                c += std::pow(q(x, a), 1 - mu) * std::pow(q(x, b), mu);
            }
            if (c > 0) {
                log2Kappa = log2Add(log2Kappa, std::log2(weight(a)) * (1 - mu) +
                                                   std::log2(weight(b)) * mu + size * std::log2(c));
            }
        }
    }
    // The 0 is log2 of 1, which the pairs of an anchor with itself add up to.
    return log2Add(0, log2Kappa);
}

// 1 for anchors with equal steps and 0 for those that share no symbol; the case's halves cancel
// here too.
double PartModel::overlap(int a, int b) const {
    double sum = 0;
    for (std::uint64_t m = symbolsOf(a) & symbolsOf(b); m != 0; m &= m - 1) {
        const int x = std::countr_zero(m);
        sum += std::sqrt(q(x, a) * q(x, b));
    }
    return sum;
}

// Not symmetric: if a has four equally likely symbols, b two, and they share one, this is 1/4 for
// (a, b) but 1/2 for (b, a).
double PartModel::sharedMass(int a, int b) const {
    double sum = 0;
    for (std::uint64_t m = symbolsOf(a) & symbolsOf(b); m != 0; m &= m - 1)
        sum += q(std::countr_zero(m), a);
    return sum;
}

}  // namespace orvik::generation::guessing
