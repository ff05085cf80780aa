// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "base/natural.h"
#include "generation/rules/set_rules.h"

// The exact number of passwords that keep a set of rules. By inclusion and exclusion over the
// required sets, it is a signed sum of counts of strings over smaller sets that only limit runs:
//     count = sum over S of (-1)^|S| * runs(n - |union of the sets in S|, length),
// S ranging over the groups of required sets, n the size of the password's set, runs(b, L) the
// number of strings of L symbols of b with no run longer than the limit. Terms with the same
// size are gathered, so the sum has at most n + 1 of them.
namespace orvik::generation {

// Strings of symbols from a set of `size`, no run of one symbol longer than `longestRun`, up
// to `length` symbols, counted exactly. Let N(t) be the number of t symbols that follow a
// finished run (the first differs from the symbol before it): N(0) = 1 and
//     N(t) = (size - 1) * (N(t - 1) + ... + N(t - longestRun)),
// the first run taking 1 to longestRun symbols. The table holds its sums P(t) = N(0) + ... + N(t)
// for t below `length`, from which every count below is a difference.
class RunCounts {
  public:
    // size >= 1, 1 <= longestRun <= length.
    RunCounts(int size, int longestRun, int length);

    // Strings of `rest` symbols (below `length`) after a run of `run` symbols (1 to
    // longestRun) of one symbol of the set, which may go on.
    base::Natural afterRun(int rest, int run) const;
    // Strings of `length` symbols.
    base::Natural whole() const;

  private:
    const base::Natural& prefix(int t) const;  // P(t), 0 for t < 0

    int size_, longestRun_, length_;
    std::vector<base::Natural> prefix_;
    base::Natural zero_;
};

// How many strings of `length` symbols from a set of `size` have no run longer than
// `longestRun` (0 for none).
base::Natural countRuns(int size, int longestRun, int length);

// The inclusion–exclusion terms: for the required sets not yet held, each size that the set
// minus the union of some group of them takes, with the signed number of such groups.
class Inclusion {
  public:
    struct Term {
        int size;
        std::int64_t coefficient;
    };

    // The symbols and at most kMostRequiredSets sets within them.
    Inclusion(const base::SymbolSet& symbols, const std::vector<base::SymbolSet>& sets);

    // The terms for the groups of sets outside `held` (a bit for each set held).
    std::vector<Term> terms(std::uint32_t held) const;
    // The signed sum over `terms` of coefficient * countOf(size), which is never negative: the
    // positive terms and the negative ones apart, since a natural cannot go below zero.
    template <typename CountOf>
    static base::Natural sum(const std::vector<Term>& terms, const CountOf& countOf) {
        base::Natural added, taken;
        for (const Term& term : terms) {
            base::Natural count = countOf(term.size);
            count *= static_cast<std::uint32_t>(term.coefficient > 0 ? term.coefficient
                                                                     : -term.coefficient);
            (term.coefficient > 0 ? added : taken) += count;
        }
        assert(taken <= added);
        return added - taken;
    }
    std::uint32_t all() const { return all_; }
    // The sets that hold `c`, a bit each.
    std::uint32_t setsOf(char c) const;

  private:
    int symbols_;
    std::uint32_t all_;
    std::vector<base::SymbolSet> sets_;
    std::vector<int> unionSize_;  // by group, a bit for each set in it
};

// The number of passwords of `length` symbols that keep `rules`; the length need not lie in
// the rules' range (the count is then 0).
base::Natural countPasswords(const SetRules& rules, int length);

// log2 of that number: the strength of a password drawn evenly from them, in bits.
double rulesStrength(const SetRules& rules, int length);

}  // namespace orvik::generation
