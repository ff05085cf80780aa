// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/strength.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/builders/step_model.h"
#include "generation/strength/part_classes.h"
#include "generation/strength/part_model.h"

// The method. Groups, and the tail, draw their own anchors and steps, and their lengths are
// fixed by L and G, so the password's entropy is the sum of theirs. A part of g steps, counted
// whole where its classes can be (part_classes.h), has its entropy exactly. Otherwise, by the
// chain rule over its anchor A and steps S^g,
//     H(S^g) = H(A) + g H(S | A) - H(A | S^g),
// with the anchor's entropy and a step's given its anchor known exactly (part_model.h), and
// H(A | S^g), what the string leaves of its anchor unknown, bounded from both sides:
//   - it only falls with every step: H(A | S^g) <= H(A | S^k) for the longest prefix k that can
//     be counted, whose H(S^k) gives it;
//   - it falls by I_j = H(S_j | S^(j-1)) - H(S | A) at step j, and those fall too (the steps
//     are exchangeable), so H(A | S^g) >= H(A | S^k) - (g - k) I_k;
//   - pair by pair: given the string, anchor a's posterior is 1 / (1 + sum over b of r_b),
//     r_b = w_b P_b(S) / (w_a P_a(S)). Since log(1 + x + y) <= log(1 + x) + log(1 + y), the
//     anchors' terms are at most those of every pair, and for a pair with u = w_a P_a(s) and
//     v = w_b P_b(s) they sum, over the strings both make, to (u + v) h(u / (u + v)), h the
//     binary entropy, at most 2 sqrt(u v); so H(A | S^g) <= sum over pairs of 2 sqrt(w_a w_b)
//     BC_ab^g, BC the pair's Bhattacharyya coefficient. For pairs of a matching, where each
//     anchor is in one pair at most, the terms are at least those of the pair alone; with
//     h(p) >= 2 min(p, 1 - p) and Cauchy-Schwarz, sum of min(u, v) >= (sum of sqrt(u v))^2 /
//     (sum of u + sum of v), so H(A | S^g) >= sum over the matching of 2 w_a w_b BC^(2g) /
//     (w_a m_ab^g + w_b m_ba^g), m_ab the mass a's steps put where b's can go too.
// Every weight is the exact one of orvik-gen's choices, as the step model gives it.
namespace orvik::generation {
namespace {

using guessing::PartModel;

double entropyTerm(double p) {
    return p > 0 ? -p * std::log2(p) : 0.0;
}

// H(A | S^g) bounded by the pairs of anchors, for a part of `size` steps.
struct Posterior {
    double low = 0, high = 0;
};

Posterior pairBounds(const PartModel& part, int size) {
    struct Pair {
        int a, b;
        double low;
    };
    std::vector<Pair> pairs;
    Posterior out;
    for (int a = 0; a < kGridCells; ++a) {
        for (int b = a + 1; b < kGridCells; ++b) {
            const double bc = part.overlap(a, b);
            if (bc <= 0)
                continue;
            const double wa = PartModel::weight(a), wb = PartModel::weight(b);
            const double log2Roots = std::log2(wa * wb) / 2 + size * std::log2(bc);
            out.high += 2 * std::exp2(log2Roots);
            const double shared = wa * std::pow(part.sharedMass(a, b), size) +
                                  wb * std::pow(part.sharedMass(b, a), size);
            pairs.push_back({a, b, 2 * std::exp2(2 * log2Roots) / shared});
        }
    }
    // The heaviest pairs first, each anchor in one pair at most.
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.low > y.low; });
    std::uint64_t taken = 0;
    for (const Pair& pair : pairs) {
        const std::uint64_t both = (std::uint64_t{1} << pair.a) | (std::uint64_t{1} << pair.b);
        if ((taken & both) != 0)
            continue;
        taken |= both;
        out.low += pair.low;
    }
    return out;
}

// One part's entropy, exactly where it can be counted whole within `enumeration` multisets.
Strength partStrength(const PartModel& part, int size, double enumeration) {
    if (size <= 0)
        return {0, 0};
    if (const auto whole = guessing::countPart(part, size, enumeration))
        return {whole->entropies.back(), whole->entropies.back()};
    int k = 0;
    while (k + 1 < size && guessing::countingWork(part, k + 1) <= enumeration)
        ++k;
    const double anchor = part.anchorEntropy(), step = part.stepEntropy();
    Posterior left{0, anchor};  // H(A | S^g), between nothing and all of the anchor
    if (k > 0) {
        if (const auto prefix = guessing::countPart(part, k, enumeration)) {
            const double hk = prefix->entropies[static_cast<std::size_t>(k)];
            const double hk1 = prefix->entropies[static_cast<std::size_t>(k) - 1];
            const double afterK = anchor + k * step - hk;
            left.high = std::min(left.high, afterK);
            left.low = std::max(left.low, afterK - (size - k) * (hk - hk1 - step));
        }
    }
    const Posterior pairs = pairBounds(part, size);
    left.high = std::clamp(std::min(left.high, pairs.high), 0.0, anchor);
    left.low = std::clamp(std::max(left.low, pairs.low), 0.0, left.high);
    const double whole = anchor + size * step;
    return {whole - left.high, whole - left.low};
}

}  // namespace

double charsetStrength(std::int16_t length, const CharsetOptions& options) {
    // Of 2n - 1 equal parts each position takes two, the last one.
    const double n = static_cast<double>(symbolSet(options).size());
    const double parts = 2 * n - 1;
    const double perSymbol = (n - 1) * entropyTerm(2 / parts) + entropyTerm(1 / parts);
    return std::max<int>(length, 0) * perSymbol;
}

Strength neighbourhoodStrength(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, std::uint64_t enumeration) {
    return neighbourhoodStrength(StepModel(grid, settings.radius), settings, upper, enumeration);
}

Strength neighbourhoodStrength(const StepModel& model, const NeighbourhoodSettings& settings,
                               bool upper, std::uint64_t enumeration) {
    const Shape shape = settings.shape();
    const auto allowance = static_cast<double>(enumeration);
    const Strength tail = partStrength(PartModel(model, StepPart::Tail), shape.tail, allowance);
    Strength group{0, 0};
    if (shape.groups > 0)
        group = partStrength(PartModel(model, groupPart(upper)), shape.size, allowance);
    return {shape.groups * group.bits + tail.bits, shape.groups * group.upper + tail.upper};
}

}  // namespace orvik::generation
