// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "generation/builders/step_model.h"

// One part of a neighbourhood password, a group or the tail, as its figures count it: an anchor
// drawn with its probability, then steps from it, independent and alike given the anchor.
//
// A part is counted on its base symbols: the symbols with a letter's capital taken for the letter
// itself. In a cased part a letter and its capital are equally likely from every anchor, since
// the case is a bit of the step of its own; so a string of base symbols that holds j letters
// stands for 2^j strings of the part, each 2^-j as likely as it, and every figure factors into
// the base string's and the case's. A part has at most kGridCells + 1 base symbols (the cells and
// an empty cell's blank), so a set of them is a 64-bit mask.
namespace orvik::generation::guessing {

class PartModel {
  public:
    PartModel(const StepModel& model, StepPart part);

    int symbols() const { return static_cast<int>(q_.size()); }
    // q_a(x): how likely a step from `anchor` is to give the base symbol x.
    double q(int symbol, int anchor) const {
        return q_[static_cast<std::size_t>(symbol)][static_cast<std::size_t>(anchor)];
    }
    static double weight(int anchor) { return StepModel::anchorProbability(anchor); }
    // Whether x stands for two symbols of the part, a letter and its capital.
    bool doubled(int symbol) const { return doubled_[static_cast<std::size_t>(symbol)]; }
    // The anchors whose steps give x, and the base symbols an anchor's steps give.
    std::uint64_t anchorsOf(int symbol) const {
        return anchorsOf_[static_cast<std::size_t>(symbol)];
    }
    std::uint64_t symbolsOf(int anchor) const {
        return symbolsOf_[static_cast<std::size_t>(anchor)];
    }

    // H(A), the anchor's entropy, and H(S | A), one step's given its anchor, the case included.
    double anchorEntropy() const { return anchorEntropy_; }
    double stepEntropy() const { return stepEntropy_; }

    // -log2 of the likeliest string of `size` steps, exactly. A string's probability,
    //     sum over anchors a of w_a * product over x of q_a(x)^n_x,
    // is a sum of exponentials of linear functions of the counts n, so convex in them; over the
    // simplex of counts that sum to `size` it is largest at a corner: one symbol, `size` times.
    double log2MostLikely(int size) const;

    // Bounds, for any size, of the sum of sqrt(p) over the part's strings and of their number,
    // all in log2. Given its anchor a string's steps are independent, so summed over the strings
    // one anchor's terms are its own sums over one step to the power of the size. Above:
    // sqrt(sum over a of u_a) <= sum over a of sqrt(u_a). Below: sqrt(u + v) >= sqrt(u) +
    // sqrt(v) - (2 - sqrt 2) (u v)^(1/4), the worst case u = v, which gives over any number of
    // anchors, by induction and x^(1/4) being subadditive, a correction of a quarter power for
    // each pair; where that leaves nothing, sqrt(sum of w_a P_a) >= sum of w_a sqrt(P_a), sqrt
    // being concave.
    double log2RootSumUpper(int size) const;
    double log2RootSumLower(int size) const;
    double log2StringsUpper(int size) const;

    // log2 of the sum over the part's items, a string with the anchor that made it, of their
    // probability to the power 1 + lambda: sum over anchors a of w_a^(1 + lambda) times its one
    // step's sum to the power of the size, given the anchor the steps being independent.
    double log2ItemPowerSum(int size, double lambda) const;
    // log2 of 1 + kappa(mu) for 0 < mu <= 1, where kappa(mu) bounds E[2^(mu D)] - 1, D = -log2 of
    // the posterior of the anchor that made the string: (sum over b of r_b)^mu <= sum over b of
    // r_b^mu, and E over a's strings of r_b^mu is (w_b / w_a)^mu C_ab(mu)^size, C_ab(mu) the sum
    // over x of q_a(x)^(1 - mu) q_b(x)^mu.
    double log2ConfusionMoment(int size, double mu) const;

    // Bhattacharyya's coefficient of two anchors' steps, sum over x of sqrt(q_a(x) q_b(x)), and
    // the mass a's steps put on the symbols b's can give too.
    double overlap(int a, int b) const;
    double sharedMass(int a, int b) const;

  private:
    double log2PowerSum(int size, double power, double weightPower) const;

    std::vector<std::array<double, kGridCells>> q_;  // [symbol][anchor]
    std::vector<bool> doubled_;
    std::vector<std::uint64_t> anchorsOf_;
    std::array<std::uint64_t, kGridCells> symbolsOf_{};
    double anchorEntropy_ = 0, stepEntropy_ = 0;
};

}  // namespace orvik::generation::guessing
