// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/strength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/builders/step_model.h"

// The method. Groups, and the tail, draw their own anchors and steps, and their lengths are
// fixed by L and G, so the password's entropy is the sum of theirs. Inside a group the symbols
// share the anchor, so they are not independent; but given the anchor they are, and every
// symbol reveals at least as much about the anchor as none. Hence, for the first k symbols,
//     H(S1..SG) >= H(S1..Sk) + (G - k) * H(S | A),
// with equality at k = G. H(S1..Sk) is summed over every sequence of k symbols, each weighted
// by the mixture over the 40 anchors; k is the largest that fits the enumeration allowance.
// Every weight is the exact one of orvik-gen's choices, as the step model gives it.
namespace orvik::generation {
namespace {

double entropyTerm(double p) {
    return p > 0 ? -p * std::log2(p) : 0.0;
}

// One anchor of a group: its weight, and the probability of every symbol a step from it gives.
struct Anchor {
    double weight = 0;
    std::array<double, 256> symbol{};
    std::vector<unsigned char> support;  // the symbols of non-zero probability
};

// The anchors as the step model weighs them, with the steps of `part`.
std::vector<Anchor> anchorModels(const StepModel& model, StepPart part) {
    std::vector<Anchor> anchors;
    for (int cell = 0; cell < kGridCells; ++cell) {
        Anchor anchor;
        anchor.weight = StepModel::anchorProbability(cell);
        const std::span<const char> steps = model.steps(cell, part);
        for (const char step : steps)
            anchor.symbol[static_cast<unsigned char>(step)] +=
                1.0 / static_cast<double>(steps.size());
        for (int s = 0; s < 256; ++s) {
            if (anchor.symbol[static_cast<std::size_t>(s)] > 0)
                anchor.support.push_back(static_cast<unsigned char>(s));
        }
        anchors.push_back(std::move(anchor));
    }
    return anchors;
}

// One symbol's entropy given that it is a step from `anchor`.
double symbolEntropy(const Anchor& anchor) {
    double h = 0;
    for (unsigned char s : anchor.support)
        h += entropyTerm(anchor.symbol[s]);
    return h;
}

// H(S | A): one symbol's entropy given its anchor.
double conditionalEntropy(const std::vector<Anchor>& anchors) {
    double h = 0;
    for (const Anchor& anchor : anchors)
        h += anchor.weight * symbolEntropy(anchor);
    return h;
}

// An upper bound on the number of k-symbol sequences, the cost of enumerating them.
double sequencesBound(const std::vector<Anchor>& anchors, int k) {
    double total = 0;
    for (const Anchor& anchor : anchors)
        total += std::pow(static_cast<double>(anchor.support.size()), k);
    return total;
}

// H(S1..Sk): every sequence, carrying the joint weight of each anchor still possible. It runs
// on every change of the window's fields, so it takes three shortcuts, none of which changes the
// sum. Once a prefix leaves one anchor alone, the symbols after it are independent steps from
// that anchor, and the terms of the sequences below it sum to -W log W + W * m * H(S | that
// anchor), W the prefix's weight and m the symbols left. Prefixes of the same symbols in another
// order leave the same weights, so what lies below them is summed once. And the last symbol's
// terms come from one pass over the anchors alive.
class PrefixEntropy {
  public:
    PrefixEntropy(const std::vector<Anchor>& anchors, int length)
        : anchors_(anchors), length_(length), levels_(static_cast<std::size_t>(length)) {
        std::size_t steps = 0;
        own_.reserve(anchors.size());
        for (const Anchor& anchor : anchors) {
            own_.push_back(symbolEntropy(anchor));
            steps += anchor.support.size();
        }
        for (Level& level : levels_) {
            level.alive.resize(steps);
            level.symbols.reserve(256);
        }
    }

    double operator()() {
        std::vector<Weighted> start;
        for (std::size_t a = 0; a < anchors_.size(); ++a) {
            if (anchors_[a].weight > 0)
                start.push_back({a, anchors_[a].weight});
        }
        entropy_ = 0;
        extend(0, start.data(), start.size());
        return entropy_;
    }

  private:
    struct Weighted {
        std::size_t anchor;
        double weight;
    };

    // Every sequence after a prefix of `depth` symbols whose anchors are alive[0..count).
    void extend(int depth, const Weighted* alive, std::size_t count) {
        if (count == 1) {
            const Weighted& only = alive[0];
            entropy_ +=
                entropyTerm(only.weight) + only.weight * (length_ - depth) * own_[only.anchor];
            return;
        }
        // The anchors' weights after a prefix, and so everything below it, depend only on which
        // symbols it holds, not on their order: each set of symbols is walked once.
        std::string key;
        if (depth >= 2) {
            key = path_.substr(0, static_cast<std::size_t>(depth));
            std::sort(key.begin(), key.end());
            if (const auto known = seen_.find(key); known != seen_.end()) {
                entropy_ += known->second;
                return;
            }
        }
        const double before = entropy_;
        // The next symbols: the anchors alive after each, or its weight when it is the last.
        Level& level = levels_[static_cast<std::size_t>(depth)];
        level.symbols.clear();
        for (const Weighted* w = alive; w != alive + count; ++w) {
            const Anchor& anchor = anchors_[w->anchor];
            for (unsigned char s : anchor.support) {
                if (level.count[s]++ == 0)
                    level.symbols.push_back(s);
                level.joint[s] += w->weight * anchor.symbol[s];
            }
        }
        if (depth + 1 == length_) {
            for (unsigned char s : level.symbols) {
                entropy_ += entropyTerm(level.joint[s]);
                level.count[s] = 0;
                level.joint[s] = 0;
            }
            if (!key.empty())
                seen_.emplace(std::move(key), entropy_ - before);
            return;
        }
        std::sort(level.symbols.begin(), level.symbols.end());
        std::size_t placed = 0;
        for (unsigned char s : level.symbols) {
            level.start[s] = placed;
            placed += level.count[s];
            level.count[s] = 0;
            level.joint[s] = 0;
        }
        for (const Weighted* w = alive; w != alive + count; ++w) {
            const Anchor& anchor = anchors_[w->anchor];
            for (unsigned char s : anchor.support)
                level.alive[level.start[s] + level.count[s]++] = {w->anchor,
                                                                  w->weight * anchor.symbol[s]};
        }
        // The list is walked by index: deeper levels use their own storage, never this one.
        for (std::size_t i = 0; i < level.symbols.size(); ++i) {
            const unsigned char s = level.symbols[i];
            const std::size_t n = level.count[s];
            level.count[s] = 0;
            path_[static_cast<std::size_t>(depth)] = static_cast<char>(s);
            extend(depth + 1, level.alive.data() + level.start[s], n);
        }
        if (!key.empty())
            seen_.emplace(std::move(key), entropy_ - before);
    }

    // What one depth works with, kept between prefixes: every count and weight is back at zero
    // when a prefix is done.
    struct Level {
        std::array<std::uint32_t, 256> count{};
        std::array<double, 256> joint{};
        std::array<std::size_t, 256> start{};
        std::vector<unsigned char> symbols;
        std::vector<Weighted> alive;  // after each next symbol, one run a symbol
    };

    const std::vector<Anchor>& anchors_;
    int length_;
    std::vector<double> own_;  // H(S | the anchor), by anchor
    std::vector<Level> levels_;
    std::string path_ = std::string(static_cast<std::size_t>(length_), '\0');  // the prefix
    std::unordered_map<std::string, double> seen_;  // the entropy below a set of symbols
    double entropy_ = 0;
};

// The entropy of runs of symbols around one anchor drawn for each run, for anchors of one kind.
// A run's first k symbols are enumerated, k as large as the allowance lets; each k once, since
// the tail mostly takes the k the groups took.
class Runs {
  public:
    Runs(std::vector<Anchor> anchors, std::uint64_t enumeration)
        : anchors_(std::move(anchors)),
          enumeration_(enumeration),
          conditional_(conditionalEntropy(anchors_)) {}

    Strength of(int length) {
        if (length <= 0)
            return {0, true};
        int k = 0;
        while (k < length && sequencesBound(anchors_, k + 1) <= static_cast<double>(enumeration_))
            ++k;
        auto [at, added] = prefixes_.try_emplace(k, 0.0);
        if (added && k > 0)
            at->second = PrefixEntropy(anchors_, k)();
        return {at->second + (length - k) * conditional_, k == length};
    }

  private:
    std::vector<Anchor> anchors_;
    std::uint64_t enumeration_;
    double conditional_;
    std::map<int, double> prefixes_;  // H(S1..Sk) by k
};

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
    Runs tails(anchorModels(model, StepPart::Tail), enumeration);
    Strength total{0, true};
    if (shape.groups > 0) {
        // Where the groups' steps give what the tail's do, their prefixes are shared.
        std::optional<Runs> own;
        if (upper || !model.tailsAsGroups())
            own.emplace(anchorModels(model, groupPart(upper)), enumeration);
        const Strength one = (own ? *own : tails).of(shape.size);
        total = {shape.groups * one.bits, one.exact};
    }
    const Strength rest = tails.of(shape.tail);
    return {total.bits + rest.bits, total.exact && rest.exact};
}

}  // namespace orvik::generation
