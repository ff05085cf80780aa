// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/guesses.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/builders/step_model.h"
#include "generation/strength/guess_classes.h"
#include "generation/strength/histogram.h"

namespace orvik::generation {
using base::Natural;

namespace {

using namespace guessing;

// ---- The neighbourhood: one group's classes ----------------------------------------------

// One part's symbols as the step model gives them, from every anchor.
class Steps {
  public:
    Steps(const StepModel& model, StepPart part) {
        std::array<int, 256> index;
        index.fill(-1);
        for (int cell = 0; cell < kGridCells; ++cell) {
            const std::span<const char> steps = model.steps(cell, part);
            const double value = 1.0 / static_cast<double>(steps.size());
            weights_[static_cast<std::size_t>(cell)] = StepModel::anchorProbability(cell);
            for (const char step : steps) {
                int& at = index[static_cast<unsigned char>(step)];
                if (at < 0) {
                    at = symbols_++;
                    with_.push_back(0);
                    q_.emplace_back();
                }
                double& q = q_[static_cast<std::size_t>(at)][static_cast<std::size_t>(cell)];
                if (q == 0) {
                    with_[static_cast<std::size_t>(at)] |= std::uint64_t{1} << cell;
                    gives_[static_cast<std::size_t>(cell)] |= Symbols{1} << at;
                    ++support_[static_cast<std::size_t>(cell)];
                }
                q += value;
            }
        }
    }

    // The classes of strings of `size` symbols, or nothing when that takes more than `allowance`
    // multisets of up to `size` symbols, one for each anchor that can make it, or a double could
    // not hold their weights.
    std::optional<Distribution> classes(int size, double allowance) {
        size_ = size;
        double work = 0, least = 1;
        for (int cell = 0; cell < kGridCells; ++cell) {
            const int k = support_[static_cast<std::size_t>(cell)];
            // The multisets of up to `size` among k symbols, which the walk visits: C(k + size,
            // size).
            work +=
                std::exp(std::lgamma(k + size + 1) - std::lgamma(size + 1) - std::lgamma(k + 1));
            for (const auto& q : q_) {
                if (q[static_cast<std::size_t>(cell)] > 0)
                    least = std::min(least, q[static_cast<std::size_t>(cell)]);
            }
        }
        if (work > allowance || size * std::log2(least) < -900)
            return std::nullopt;
        out_ = Distribution{};
        out_.probabilities.reserve(static_cast<std::size_t>(work) + 1);
        out_.counts.reserve(static_cast<std::size_t>(work) + 1);
        levels_.assign(static_cast<std::size_t>(size) + 1, {});
        levels_[0] = weights_;
        if (size == 0) {
            out_.probabilities.push_back(1);
            out_.counts.push_back(1);
        } else {
            visit(0, 0, (std::uint64_t{1} << kGridCells) - 1, 1, 0);
        }
        return std::move(out_);
    }

    // p_max bounded above, for any size: the likeliest string weighs sum over a of
    // w_a P_a(s) <= sum over a of w_a max P_a, and given its anchor a string is likeliest when
    // every step gives the anchor's likeliest symbol.
    double log2MostLikelyBound(int size) const {
        return log2OverAnchors(size, [](double most, double q) { return std::max(most, q); });
    }
    // The sum of sqrt(p) over the strings bounded below, for any size: sqrt is concave, so
    // sqrt(sum over a of w_a P_a(s)) >= sum over a of w_a sqrt(P_a(s)), and given its anchor the
    // steps are independent, so summed over s that is the anchor's own sum over one step, to
    // the power of the size.
    double log2RootSumBound(int size) const {
        return log2OverAnchors(size, [](double sum, double q) { return sum + std::sqrt(q); });
    }
    // The number of strings bounded above: those of the symbols any anchor gives. In log2.
    double log2StringsBound(int size) const { return size * std::log2(symbols_); }

  private:
    // log2 of the sum over anchors a of w_a x_a^size, x_a folded from the anchor's symbols'
    // probabilities by `fold`; in logarithms, since x_a^999 leaves a double's range.
    template <typename Fold>
    double log2OverAnchors(int size, const Fold& fold) const {
        double sum = -kInfinity;
        for (std::size_t cell = 0; cell < weights_.size(); ++cell) {
            double x = 0;
            for (const auto& q : q_) {
                if (q[cell] > 0)
                    x = fold(x, q[cell]);
            }
            sum = log2Add(sum, std::log2(weights_[cell]) + size * std::log2(x));
        }
        return sum;
    }

    // The multisets that go on from one of `depth` symbols, the last `last` (held `run` times),
    // which the anchors of `mask` can all make, with `strings` orderings so far.
    void visit(int depth, int last, std::uint64_t mask, double strings, int run) {
        const auto& products = levels_[static_cast<std::size_t>(depth)];
        // Only the symbols some anchor of the mask gives, from the last one on.
        Symbols next = 0;
        for (std::uint64_t m = mask; m != 0; m &= m - 1)
            next |= gives_[static_cast<std::size_t>(std::countr_zero(m))];
        next &= ~((Symbols{1} << last) - 1);
        for (; next != 0; next &= next - 1) {
            const int s = lowest(next);
            const std::uint64_t anchors = mask & with_[static_cast<std::size_t>(s)];
            const int held = s == last && depth > 0 ? run + 1 : 1;
            const double count = strings * (depth + 1) / held;
            const auto& q = q_[static_cast<std::size_t>(s)];
            if (depth + 1 == size_) {
                double p = 0;
                for (std::uint64_t m = anchors; m != 0; m &= m - 1) {
                    const auto a = static_cast<std::size_t>(std::countr_zero(m));
                    p += products[a] * q[a];
                }
                out_.probabilities.push_back(p);
                out_.counts.push_back(count);
                continue;
            }
            auto& deeper = levels_[static_cast<std::size_t>(depth) + 1];
            for (std::uint64_t m = anchors; m != 0; m &= m - 1) {
                const auto a = static_cast<std::size_t>(std::countr_zero(m));
                deeper[a] = products[a] * q[a];
            }
            visit(depth + 1, s, anchors, count, held);
        }
    }

    // A set of symbols, a bit each: a part never has more than 128.
    __extension__ using Symbols = unsigned __int128;
    static int lowest(Symbols set) {
        const auto low = static_cast<std::uint64_t>(set);
        return low != 0 ? std::countr_zero(low)
                        : 64 + std::countr_zero(static_cast<std::uint64_t>(set >> 64));
    }

    std::array<Symbols, kGridCells> gives_{};  // the symbols each anchor gives
    int symbols_ = 0;
    std::array<double, kGridCells> weights_{};
    std::array<int, kGridCells> support_{};
    std::vector<std::uint64_t> with_;                // the anchors that give a symbol
    std::vector<std::array<double, kGridCells>> q_;  // [symbol][anchor]: its probability
    int size_ = 0;
    std::vector<std::array<double, kGridCells>> levels_;  // [depth][anchor]: products
    Distribution out_;
};

}  // namespace

Guesses charsetGuesses(std::int16_t length, const CharsetOptions& options) {
    // Of 2n - 1 equal parts each symbol takes two, the last one: a password holding the last
    // symbol k times has probability 2^(L - k) / (2n - 1)^L, and C(L, k) (n - 1)^(L - k) of them
    // do.
    const int n = static_cast<int>(symbolSet(options).size());
    const int l = std::max<int>(length, 0);
    const double log2Parts = std::log2(2.0 * n - 1);
    std::vector<Class> classes;
    for (int k = 0; k <= l; ++k) {
        const double log2Choose =
            (std::lgamma(l + 1.0) - std::lgamma(k + 1.0) - std::lgamma(l - k + 1.0)) /
            std::numbers::ln2;
        classes.push_back({(l - k) - l * log2Parts, log2Choose + (l - k) * std::log2(n - 1.0)});
    }
    const Log2Guesses f = figuresOf(classes, Rounding::Down);
    return {l * (log2Parts - 1), f.log2Expected, f.log2Tenth, true};
}

Guesses evenGuesses(const Natural& count) {
    const double log2N = count.log2();
    const Class all[] = {{-log2N, log2N}};
    const Log2Guesses f = figuresOf(all, Rounding::Down);
    return {log2N, f.log2Expected, f.log2Tenth, true};
}

Guesses neighbourhoodGuesses(const KeyGrid& grid, const NeighbourhoodSettings& settings, bool upper,
                             double entropy, const GuessWork& work) {
    return neighbourhoodGuesses(StepModel(grid, settings.radius), settings, upper, entropy, work);
}

Guesses neighbourhoodGuesses(const StepModel& model, const NeighbourhoodSettings& settings,
                             bool upper, double entropy, const GuessWork& work) {
    const auto [groups, size, tailSize] = settings.shape();
    Steps groupSteps(model, groupPart(upper)), tailSteps(model, StepPart::Tail);

    std::optional<Part> group, tail;
    if (auto d = groups > 0 ? groupSteps.classes(size, work.enumeration) : Distribution{{1}, {1}})
        group = partOf(*std::move(d));
    if (auto d = tailSteps.classes(tailSize, work.enumeration))
        tail = partOf(*std::move(d));

    // Each part's likeliest string, sum of sqrt(p) and number of strings, exact where it was
    // enumerated and bounded on the safe side where not.
    const double log2Most =
        groups * (group ? group->log2MostLikely() : groupSteps.log2MostLikelyBound(size)) +
        (tail ? tail->log2MostLikely() : tailSteps.log2MostLikelyBound(tailSize));
    const double log2Roots =
        groups * (group ? group->log2RootSum() : groupSteps.log2RootSumBound(size)) +
        (tail ? tail->log2RootSum() : tailSteps.log2RootSumBound(tailSize));
    const double log2Strings =
        groups * (group ? group->log2Strings() : groupSteps.log2StringsBound(size)) +
        (tail ? tail->log2Strings() : tailSteps.log2StringsBound(tailSize));

    // Bounds that need no histogram. G10 >= 0.1 / p_max, the top k weighing at most k p_max.
    // G >= 1 / (2 p_max) + 1 / 2, from 1 - F(k) >= 1 - k p_max summed as above. Arikan's
    // G >= (sum of sqrt(p))^2 / (1 + ln n) over n passwords ("An inequality on guessing",
    // IEEE Trans. IT 1996): with r(x) the rank of x, the sum of 1 / r(x) is at most
    // 1 + 1/2 + ... + 1/n <= 1 + ln n, and by Cauchy-Schwarz (sum of sqrt(p r) sqrt(1 / r))^2
    // <= (sum of p r) (sum of 1 / r); over independent parts the sum of sqrt(p) is the product
    // of theirs. And Massey's G >= 2^(H - 2) + 1 for an entropy H >= 2 ("Guessing and
    // entropy", ISIT 1994), with the entropy's lower bound.
    const double log2TenthAtMost = std::log2(kTenth) - log2Most;
    Log2Guesses f;
    f.log2Tenth = log2TenthAtMost < std::log2(kWhole)
                      ? std::log2(wholeAbove(std::exp2(log2TenthAtMost), Rounding::Down))
                      : log2TenthAtMost;
    f.log2Expected = std::max({log2Add(-log2Most - 1, -1),
                               2 * log2Roots - std::log2(1 + log2Strings * std::numbers::ln2),
                               entropy >= 2 ? log2Add(entropy - 2, 0) : 0.0});
    bool exact = false;
    if (group && tail) {
        const Combined expected = combine(*group, *tail, groups, 0.5, work.products);
        const Combined tenth = combine(*group, *tail, groups, 1, work.products);
        f.log2Expected = std::max(f.log2Expected, expected.figures.log2Expected);
        f.log2Tenth = std::max(f.log2Tenth, tenth.figures.log2Tenth);
        exact = expected.exact && tenth.exact;
    }
    // Every k below G10 leaves more than 0.9 of the mass: G >= 0.9 G10.
    f.log2Expected = std::max(f.log2Expected, f.log2Tenth + std::log2(1 - kTenth));
    return {-log2Most, std::max(f.log2Expected, 0.0) - kRounding,
            std::max(f.log2Tenth, 0.0) - kRounding, exact};
}

}  // namespace orvik::generation
