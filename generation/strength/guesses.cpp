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
#include <tuple>
#include <utility>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/builders/step_model.h"
#include "generation/strength/guess_classes.h"
#include "generation/strength/histogram.h"
#include "generation/strength/part_classes.h"
#include "generation/strength/part_model.h"

namespace orvik::generation {
using base::Natural;

using namespace guessing;

namespace {

// G10 from below by where the passwords' -log2 p, X, can lie. The k likeliest passwords weigh at
// most P(X <= tau) + k 2^-tau, so G10 >= (0.1 - P(X <= tau)) 2^tau for every tau. Each password's
// probability is the sum of its items' (a string with the anchors that made it), and an item's
// -log2 p, Y, exceeds X by D, -log2 of the anchors' posterior; so
//     P(X <= tau) <= P(Y <= tau + d) + P(D > d),
// both by Chernoff's bound: P(Y <= t) <= 2^(lambda t) E[2^(-lambda Y)], the latter the items'
// sum of p^(1 + lambda), a product over the independent parts, and P(D > d) <= 2^(-mu d)
// E[2^(mu D)] (PartModel::log2ConfusionMoment).
double quantileTenth(const PartModel& group, int size, int groups, const PartModel& tail,
                     int tailSize) {
    constexpr double kMus[] = {0.25, 0.5, 0.75, 1.0};
    double log2Moments[std::size(kMus)];
    for (std::size_t i = 0; i < std::size(kMus); ++i)
        log2Moments[i] = groups * group.log2ConfusionMoment(size, kMus[i]) +
                         tail.log2ConfusionMoment(tailSize, kMus[i]);
    constexpr std::pair<double, double> kShares[] = {
        {0.03, 0.02}, {0.05, 0.02}, {0.02, 0.005}, {0.06, 0.03}};
    double best = 0;
    for (double lambda = 1.0 / 64; lambda <= 8; lambda *= 1.25) {
        const double log2Z =
            groups * group.log2ItemPowerSum(size, lambda) + tail.log2ItemPowerSum(tailSize, lambda);
        for (std::size_t i = 0; i < std::size(kMus); ++i) {
            for (const auto& [items, confused] : kShares) {
                const double d = std::max(0.0, (log2Moments[i] - std::log2(confused)) / kMus[i]);
                const double tau = (std::log2(items) - log2Z) / lambda - d;
                best = std::max(best, std::log2(kTenth - items - confused) + tau);
            }
        }
    }
    return best;
}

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
    return Guesses::exactly(l * (log2Parts - 1), f);
}

Guesses evenGuesses(const Natural& count) {
    const double log2N = count.log2();
    const Class all[] = {{-log2N, log2N}};
    const Log2Guesses f = figuresOf(all, Rounding::Down);
    return Guesses::exactly(log2N, f);
}

Guesses neighbourhoodGuesses(const KeyGrid& grid, const NeighbourhoodSettings& settings, bool upper,
                             double entropy, const GuessWork& work) {
    return neighbourhoodGuesses(StepModel(grid, settings.radius), settings, upper, entropy, work);
}

Guesses neighbourhoodGuesses(const StepModel& model, const NeighbourhoodSettings& settings,
                             bool upper, double entropy, const GuessWork& work) {
    const auto [groups, size, tailSize] = settings.shape();
    const PartModel groupModel(model, groupPart(upper)), tailModel(model, StepPart::Tail);

    std::optional<Part> group, tail;
    if (groups == 0)
        group = partOf(Distribution{{1}, {1}});
    else if (auto counted = countPart(groupModel, size, work.enumeration))
        group = partOf(std::move(counted->classes));
    if (auto counted = countPart(tailModel, tailSize, work.enumeration))
        tail = partOf(std::move(counted->classes));

    // The likeliest password is the likeliest of each part, exactly; each part's sum of sqrt(p)
    // and number of strings are exact where it was counted, bounded where not.
    const double log2Most =
        groups * groupModel.log2MostLikely(size) + tailModel.log2MostLikely(tailSize);
    const auto over = [&](double (Part::*counted)() const, double (PartModel::*bound)(int) const) {
        return groups * (group ? ((*group).*counted)() : (groupModel.*bound)(size)) +
               (tail ? ((*tail).*counted)() : (tailModel.*bound)(tailSize));
    };
    const double log2RootsLow = over(&Part::log2RootSum, &PartModel::log2RootSumLower);
    const double log2RootsHigh = over(&Part::log2RootSum, &PartModel::log2RootSumUpper);
    const double log2Strings = over(&Part::log2Strings, &PartModel::log2StringsUpper);

    // Bounds that need no histogram. Below: G10 >= 0.1 / p_max, the top k weighing at most
    // k p_max. G >= 1 / (2 p_max) + 1 / 2, from 1 - F(k) >= 1 - k p_max summed as above.
    // Arikan's G >= (sum of sqrt(p))^2 / (1 + ln n) over n passwords ("An inequality on guessing",
    // IEEE Trans. IT 1996): with r(x) the rank of x, the sum of 1 / r(x) is at most
    // 1 + 1/2 + ... + 1/n <= 1 + ln n, and by Cauchy-Schwarz (sum of sqrt(p r) sqrt(1 / r))^2
    // <= (sum of p r) (sum of 1 / r); over independent parts the sum of sqrt(p) is the product
    // of theirs. And Massey's G >= 2^(H - 2) + 1 for an entropy H >= 2 ("Guessing and
    // entropy", ISIT 1994), with the entropy's lower bound. Above: Arikan's G <= (sum of
    // sqrt(p))^2, since a password's rank is at most the sum over all y of sqrt(p(y) / p(x)), and
    // G <= (n + 1) / 2, the likeliest first being no worse than any order; G10 <= G / 0.9, each k
    // below G10 leaving more than 0.9 of the mass, and G10 <= n / 10 rounded up.
    const double log2TenthAtMost = std::max(
        std::log2(kTenth) - log2Most, quantileTenth(groupModel, size, groups, tailModel, tailSize));
    Log2Guesses low, high;
    low.log2Tenth = log2TenthAtMost < std::log2(kWhole)
                        ? std::log2(wholeAbove(std::exp2(log2TenthAtMost), Rounding::Down))
                        : log2TenthAtMost;
    low.log2Expected = std::max({log2Add(-log2Most - 1, -1),
                                 2 * log2RootsLow - std::log2(1 + log2Strings * std::numbers::ln2),
                                 entropy >= 2 ? log2Add(entropy - 2, 0) : 0.0});
    high.log2Expected = std::min(2 * log2RootsHigh, log2Add(log2Strings, 0) - 1);
    high.log2Tenth = std::min(high.log2Expected - std::log2(1 - kTenth),
                              log2Strings < std::log2(kWhole)
                                  ? std::log2(std::ceil(std::exp2(log2Strings) * kTenth))
                                  : log2Strings + std::log2(kTenth) + kRounding);
    // A part beyond counting is counted by its items where that is cheaper (countItems): the
    // histograms then bound G and G10 from above, and G10 from below with the items' Bayes error
    // left unheld; not G from below, since a string that several anchors make counts as several.
    std::optional<Part> groupItems, tailItems;
    double unheld = 0;
    if (!group) {
        if (auto items = countItems(groupModel, size, work.enumeration / 4)) {
            groupItems = partOf(*std::move(items));
            unheld += groups * bayesErrorBound(groupModel, size);
        }
    }
    if (!tail) {
        if (auto items = countItems(tailModel, tailSize, work.enumeration / 4)) {
            tailItems = partOf(*std::move(items));
            unheld += bayesErrorBound(tailModel, tailSize);
        }
    }
    const Part* groupPartOf = group ? &*group : groupItems ? &*groupItems : nullptr;
    const Part* tailPartOf = tail ? &*tail : tailItems ? &*tailItems : nullptr;
    if (groupPartOf != nullptr && tailPartOf != nullptr) {
        const bool strings = group && tail;
        const Combined expected = combine(*groupPartOf, *tailPartOf, groups, 0.5, work.products);
        const Combined tenth = combine(*groupPartOf, *tailPartOf, groups, 1, work.products, unheld);
        if (strings)
            low.log2Expected = std::max(low.log2Expected, expected.low.log2Expected);
        high.log2Expected = std::min(high.log2Expected, expected.high.log2Expected);
        if (unheld < kTenth)
            low.log2Tenth = std::max(low.log2Tenth, tenth.low.log2Tenth);
        high.log2Tenth = std::min(high.log2Tenth, tenth.high.log2Tenth);
    }
    // Every k below G10 leaves more than 0.9 of the mass: G >= 0.9 G10.
    low.log2Expected = std::max(low.log2Expected, low.log2Tenth + std::log2(1 - kTenth));
    // Bounds that meet are the figure; others are widened by what rounding could have moved them.
    const auto widened = [](double from, double to) {
        if (to <= from)
            return std::pair{from, from};
        const double slack = kRounding * std::max(1.0, std::fabs(to));
        return std::pair{std::max(from - slack, 0.0), to + slack};
    };
    Guesses out;
    out.minEntropy = -log2Most;
    std::tie(out.log2Expected, out.log2ExpectedUpper) =
        widened(std::max(low.log2Expected, 0.0), high.log2Expected);
    std::tie(out.log2Tenth, out.log2TenthUpper) =
        widened(std::max(low.log2Tenth, 0.0), high.log2Tenth);
    return out;
}

}  // namespace orvik::generation
