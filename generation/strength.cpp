// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "generation/choices.h"

// The method. Groups, and the tail, draw their own anchors and steps, and their lengths are
// fixed by L and G, so the password's entropy is the sum of theirs. Inside a group the symbols
// share the anchor, so they are not independent; but given the anchor they are, and every
// symbol reveals at least as much about the anchor as none. Hence, for the first k symbols,
//     H(S1..SG) >= H(S1..Sk) + (G - k) * H(S | A),
// with equality at k = G. H(S1..Sk) is summed over every sequence of k symbols, each weighted
// by the mixture over the 40 anchors; k is the largest that fits the enumeration allowance.
// Every weight is the exact one of CompactChoices, which orvik-gen builds with.
namespace orvik::generation {
namespace {

double entropyTerm(double p) {
    return p > 0 ? -p * std::log2(p) : 0.0;
}

// The weight of each outcome 0 to `last` of a choice read off a uniform value below `values`
// two to one, as CompactChoices reads it, with `offset` added.
std::vector<double> pairedWeights(int last, unsigned values, int offset) {
    std::vector<double> weights(static_cast<std::size_t>(last) + 1);
    for (unsigned v = 0; v < values; ++v)
        weights[CompactChoices::pairedValue(v) + static_cast<unsigned>(offset)] += 1.0 / values;
    return weights;
}

// One anchor of a group: its weight, and the probability of every symbol a step from it gives.
struct Anchor {
    double weight = 0;
    std::array<double, 256> symbol{};
    std::vector<unsigned char> support;  // the symbols of non-zero probability
};

std::vector<Anchor> anchorModels(const KeyGrid& grid, std::uint8_t radius, bool upper) {
    const auto column = pairedWeights(kGridColumns, CompactChoices::kColumnValues, 1);
    const auto row = pairedWeights(kGridRows, CompactChoices::kRowValues, 1);
    const auto direction = pairedWeights(kDirections - 1, CompactChoices::kDirectionValues, 0);
    const double toUpper = 0.5;

    std::vector<Anchor> anchors;
    for (int r = 1; r <= kGridRows; ++r) {
        for (int c = 1; c <= kGridColumns; ++c) {
            Anchor anchor;
            anchor.weight = column[static_cast<std::size_t>(c)] * row[static_cast<std::size_t>(r)];
            for (int d = 0; d < kDirections; ++d) {
                const KeyPosition to = neighbourPosition(radius, static_cast<std::uint8_t>(c),
                                                         static_cast<std::uint8_t>(r), d);
                const std::string& cell = grid[to.row - 1][to.column - 1];
                const auto symbol = static_cast<unsigned char>(cell.empty() ? ' ' : cell.front());
                const double p = direction[static_cast<std::size_t>(d)];
                if (upper && symbol >= 'a' && symbol <= 'z') {
                    anchor.symbol[symbol] += p * (1 - toUpper);
                    anchor.symbol[symbol - 'a' + 'A'] += p * toUpper;
                } else {
                    anchor.symbol[symbol] += p;
                }
            }
            for (int s = 0; s < 256; ++s) {
                if (anchor.symbol[static_cast<std::size_t>(s)] > 0)
                    anchor.support.push_back(static_cast<unsigned char>(s));
            }
            anchors.push_back(std::move(anchor));
        }
    }
    return anchors;
}

// H(S | A): one symbol's entropy given its anchor.
double conditionalEntropy(const std::vector<Anchor>& anchors) {
    double h = 0;
    for (const Anchor& anchor : anchors) {
        double own = 0;
        for (unsigned char s : anchor.support)
            own += entropyTerm(anchor.symbol[s]);
        h += anchor.weight * own;
    }
    return h;
}

// An upper bound on the number of k-symbol sequences, the cost of enumerating them.
double sequencesBound(const std::vector<Anchor>& anchors, int k) {
    double total = 0;
    for (const Anchor& anchor : anchors)
        total += std::pow(static_cast<double>(anchor.support.size()), k);
    return total;
}

// H(S1..Sk): every sequence, carrying the joint weight of each anchor still possible.
class PrefixEntropy {
  public:
    PrefixEntropy(const std::vector<Anchor>& anchors, int length)
        : anchors_(anchors), length_(length) {}

    double operator()() {
        std::vector<Weighted> start;
        for (std::size_t a = 0; a < anchors_.size(); ++a) {
            if (anchors_[a].weight > 0)
                start.push_back({a, anchors_[a].weight});
        }
        entropy_ = 0;
        extend(start, 0);
        return entropy_;
    }

  private:
    struct Weighted {
        std::size_t anchor;
        double weight;
    };

    void extend(const std::vector<Weighted>& alive, int depth) {
        if (depth == length_) {
            double p = 0;
            for (const Weighted& w : alive)
                p += w.weight;
            entropy_ += entropyTerm(p);
            return;
        }
        std::array<bool, 256> next{};
        for (const Weighted& w : alive) {
            for (unsigned char s : anchors_[w.anchor].support)
                next[s] = true;
        }
        std::vector<Weighted> narrowed;
        for (int s = 0; s < 256; ++s) {
            if (!next[static_cast<std::size_t>(s)])
                continue;
            narrowed.clear();
            for (const Weighted& w : alive) {
                const double p = anchors_[w.anchor].symbol[static_cast<std::size_t>(s)];
                if (p > 0)
                    narrowed.push_back({w.anchor, w.weight * p});
            }
            extend(narrowed, depth + 1);
        }
    }

    const std::vector<Anchor>& anchors_;
    int length_;
    double entropy_ = 0;
};

// The entropy of `length` symbols around one anchor drawn for them.
Strength groupStrength(const std::vector<Anchor>& anchors, int length, std::uint64_t enumeration) {
    if (length <= 0)
        return {0, true};
    int k = 0;
    while (k < length && sequencesBound(anchors, k + 1) <= static_cast<double>(enumeration))
        ++k;
    const double enumerated = k > 0 ? PrefixEntropy(anchors, k)() : 0.0;
    return {enumerated + (length - k) * conditionalEntropy(anchors), k == length};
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
    const int length = std::max<int>(settings.length, 0);
    const int group = settings.group;
    const int groups = group == 0 ? 0 : length / group;
    const int tail = length - groups * group;

    Strength total{0, true};
    if (groups > 0) {
        const Strength one =
            groupStrength(anchorModels(grid, settings.radius, upper), group, enumeration);
        total = {groups * one.bits, one.exact};
    }
    const Strength rest =
        groupStrength(anchorModels(grid, settings.radius, false), tail, enumeration);
    return {total.bits + rest.bits, total.exact && rest.exact};
}

}  // namespace orvik::generation
