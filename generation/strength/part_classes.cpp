// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/part_classes.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

}  // namespace orvik::generation::guessing
