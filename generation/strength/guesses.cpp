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
    const double log2TenthAtMost = std::log2(kTenth) - log2Most;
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
    if (group && tail) {
        const Combined expected = combine(*group, *tail, groups, 0.5, work.products);
        const Combined tenth = combine(*group, *tail, groups, 1, work.products);
        low.log2Expected = std::max(low.log2Expected, expected.low.log2Expected);
        high.log2Expected = std::min(high.log2Expected, expected.high.log2Expected);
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
