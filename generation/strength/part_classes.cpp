// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/part_classes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace orvik::generation::guessing {
namespace {

// Every multiset of up to `size` base symbols that the anchors of a mask can all make, each
// once: the symbols are taken in order, and a multiset goes on only with symbols from its last.
class Walk {
  public:
    Walk(const PartModel& part, int size)
        : part_(part),
          size_(size),
          levels_(static_cast<std::size_t>(size) + 1),
          entropies_(static_cast<std::size_t>(size) + 1, 0.0) {
        for (int a = 0; a < kGridCells; ++a)
            levels_[0][static_cast<std::size_t>(a)] = PartModel::weight(a);
    }

    PartCount operator()() {
        if (size_ == 0) {
            out_.probabilities.push_back(1);
            out_.counts.push_back(1);
        } else {
            visit(0, 0, (std::uint64_t{1} << kGridCells) - 1, 1, 0, 0);
        }
        return {std::move(out_), std::move(entropies_)};
    }

  private:
    // The multisets that go on from one of `depth` symbols, the last `last` (held `run` times),
    // which the anchors of `mask` can all make, with `strings` orderings of base symbols so far,
    // `letters` of them letters of a cased part.
    void visit(int depth, int last, std::uint64_t mask, double strings, int run, int letters) {
        const auto& products = levels_[static_cast<std::size_t>(depth)];
        std::uint64_t next = 0;
        for (std::uint64_t m = mask; m != 0; m &= m - 1)
            next |= part_.symbolsOf(std::countr_zero(m));
        next &= ~((std::uint64_t{1} << last) - 1);
        for (; next != 0; next &= next - 1) {
            const int s = std::countr_zero(next);
            const std::uint64_t anchors = mask & part_.anchorsOf(s);
            const int held = s == last && depth > 0 ? run + 1 : 1;
            const int cased = letters + (part_.doubled(s) ? 1 : 0);
            const double orderings = strings * (depth + 1) / held;
            auto& deeper = levels_[static_cast<std::size_t>(depth) + 1];
            double p = 0;
            for (std::uint64_t m = anchors; m != 0; m &= m - 1) {
                const auto a = static_cast<std::size_t>(std::countr_zero(m));
                deeper[a] = products[a] * part_.q(s, static_cast<int>(a));
                p += deeper[a];
            }
            // Each of the base strings stands for 2^cased strings, each 2^-cased as likely.
            const double log2String = std::log2(p) - cased;
            entropies_[static_cast<std::size_t>(depth) + 1] -= orderings * p * log2String;
            if (depth + 1 == size_) {
                out_.probabilities.push_back(std::exp2(log2String));
                out_.counts.push_back(std::ldexp(orderings, cased));
                continue;
            }
            visit(depth + 1, s, anchors, orderings, held, cased);
        }
    }

    const PartModel& part_;
    int size_;
    std::vector<std::array<double, kGridCells>> levels_;  // [depth][anchor]: products
    std::vector<double> entropies_;
    Distribution out_;
};

}  // namespace

double countingWork(const PartModel& part, int size) {
    double work = 0;
    for (int a = 0; a < kGridCells; ++a) {
        const int k = std::popcount(part.symbolsOf(a));
        // The multisets of up to `size` among k symbols: C(k + size, size).
        work += std::exp(std::lgamma(k + size + 1) - std::lgamma(size + 1) - std::lgamma(k + 1));
    }
    return work;
}

std::optional<PartCount> countPart(const PartModel& part, int size, double allowance) {
    double least = 1;
    for (int x = 0; x < part.symbols(); ++x) {
        for (std::uint64_t m = part.anchorsOf(x); m != 0; m &= m - 1)
            least = std::min(least, part.q(x, std::countr_zero(m)));
    }
    if (countingWork(part, size) > allowance || size * std::log2(least) < -900)
        return std::nullopt;
    return Walk(part, size)();
}

namespace {

// One anchor's steps by their probability: each distinct probability of one string's step, with
// how many strings' steps have it (a letter of a cased part being two).
struct Atom {
    double log2P;
    double count;
    bool operator==(const Atom&) const = default;
    auto operator<=>(const Atom&) const = default;
};

std::vector<Atom> atomsOf(const PartModel& part, int anchor) {
    std::vector<Atom> atoms;
    for (std::uint64_t m = part.symbolsOf(anchor); m != 0; m &= m - 1) {
        const int x = std::countr_zero(m);
        const double log2P = std::log2(part.q(x, anchor)) - (part.doubled(x) ? 1 : 0);
        const double count = part.doubled(x) ? 2 : 1;
        const auto same = std::find_if(atoms.begin(), atoms.end(),
                                       [&](const Atom& a) { return a.log2P == log2P; });
        if (same != atoms.end())
            same->count += count;
        else
            atoms.push_back({log2P, count});
    }
    std::sort(atoms.begin(), atoms.end());
    return atoms;
}

// Every way to share `left` steps among atoms[from..], with log2 of the orderings and counts so
// far and log2 of the probability.
template <typename Emit>
void shareSteps(const std::vector<Atom>& atoms, std::size_t from, int left, int steps,
                double log2Count, double log2P, const Emit& emit) {
    const Atom& atom = atoms[from];
    if (from + 1 == atoms.size()) {
        emit(log2Count + left * std::log2(atom.count) +
                 (std::lgamma(steps + 1) - std::lgamma(left + 1)) / std::numbers::ln2,
             log2P + left * atom.log2P);
        return;
    }
    for (int n = 0; n <= left; ++n) {
        shareSteps(atoms, from + 1, left - n, steps - n,
                   log2Count + n * std::log2(atom.count) +
                       (std::lgamma(steps + 1) - std::lgamma(n + 1) - std::lgamma(steps - n + 1)) /
                           std::numbers::ln2,
                   log2P + n * atom.log2P, emit);
    }
}

}  // namespace

std::optional<Distribution> countItems(const PartModel& part, int size, double allowance) {
    if (size <= 0)
        return Distribution{{1}, {1}};  // no step and no anchor: the empty string
    // Anchors whose steps have the same probabilities make the same items but for their weight:
    // each kind of anchor with how many anchors of each weight it has.
    std::vector<std::pair<std::vector<Atom>, std::vector<std::pair<double, int>>>> kinds;
    double work = 0, log2Most = 0;
    for (int a = 0; a < kGridCells; ++a) {
        std::vector<Atom> atoms = atomsOf(part, a);
        double symbols = 0;
        for (const Atom& atom : atoms)
            symbols += atom.count;
        log2Most = std::max(log2Most, size * std::log2(symbols));
        auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const auto& k) { return k.first == atoms; });
        if (kind == kinds.end()) {
            const auto k = static_cast<double>(atoms.size());
            // The ways to share `size` steps among k probabilities: C(size + k - 1, k - 1).
            work += std::exp(std::lgamma(size + k) - std::lgamma(size + 1) - std::lgamma(k));
            kinds.push_back({std::move(atoms), {}});
            kind = kinds.end() - 1;
        }
        auto& weights = kind->second;
        const double w = PartModel::weight(a);
        const auto same = std::find_if(weights.begin(), weights.end(),
                                       [&](const auto& weight) { return weight.first == w; });
        if (same != weights.end())
            ++same->second;
        else
            weights.push_back({w, 1});
    }
    if (work > allowance || log2Most > 1000)
        return std::nullopt;
    Distribution out;
    for (const auto& [atoms, weights] : kinds) {
        shareSteps(atoms, 0, size, size, 0.0, 0.0, [&](double log2Count, double log2P) {
            for (const auto& [w, anchors] : weights) {
                out.probabilities.push_back(std::exp2(log2P + std::log2(w)));
                out.counts.push_back(std::exp2(log2Count) * anchors);
            }
        });
    }
    return out;
}

double bayesErrorBound(const PartModel& part, int size) {
    if (size <= 0)
        return 0;
    double bound = 0;
    for (int a = 0; a < kGridCells; ++a) {
        for (int b = a + 1; b < kGridCells; ++b) {
            const double bc = part.overlap(a, b);
            if (bc > 0)
                bound +=
                    std::sqrt(PartModel::weight(a) * PartModel::weight(b)) * std::pow(bc, size);
        }
    }
    return std::min(bound, 1.0);
}

}  // namespace orvik::generation::guessing
