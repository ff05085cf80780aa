// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/rules_count.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>

namespace orvik::generation {

using base::Natural;
using base::SymbolSet;

// Fills the table of P(t) in one pass: the sum N(t - 1) + ... + N(t - longestRun) is a difference
// of two earlier entries, so no inner loop is needed. Size 3, longest run 2, length 4: N is 1, 2,
// 6, 16 and P is 1, 3, 9, 25.
RunCounts::RunCounts(int size, int longestRun, int length)
    : size_(size), longestRun_(longestRun), length_(length) {
    assert(size >= 1 && longestRun >= 1 && longestRun <= length);
    prefix_.reserve(static_cast<std::size_t>(length));
    const auto others = static_cast<std::uint32_t>(size - 1);
    for (int t = 0; t < length; ++t) {
        Natural next(1);  // N(0)
        if (t > 0) {
            next = prefix(t - 1) - prefix(t - 1 - longestRun);
            next *= others;
        }
        prefix_.push_back(t > 0 ? prefix(t - 1) + next : next);
    }
}

// The zero for t < 0 lets a difference reach back before the table's start; t must still stay
// below the length.
const Natural& RunCounts::prefix(int t) const {
    return t < 0 ? zero_ : prefix_[static_cast<std::size_t>(t)];
}

Natural RunCounts::afterRun(int rest, int run) const {
    // The run goes on for 0 to longestRun - run more symbols, then a new one begins.
    const int more = std::min(longestRun_ - run, rest);
    // With the table above, rest 2 after a run of 1 gives P(2) - P(0) = 8: of the 9 strings, only
    // the one that repeats the symbol twice more is lost.
    return prefix(rest) - prefix(rest - more - 1);
}

// In the same example 3 * (P(3) - P(1)) = 66.
Natural RunCounts::whole() const {
    // The first symbol is any of the set, and its run takes 1 to longestRun symbols.
    Natural count = prefix(length_ - 1) - prefix(length_ - 1 - longestRun_);
    return count *= static_cast<std::uint32_t>(size_);
}

Natural countRuns(int size, int longestRun, int length) {
    // Comes before the size check, so the empty string counts once even over an empty set.
    if (length <= 0)
        return Natural(1);
    if (size <= 0)
        return Natural();
    // Handles a limit that cannot bind, which also keeps to the range that RunCounts asserts.
    if (longestRun <= 0 || longestRun >= length)
        return Natural::power(static_cast<std::uint32_t>(size), length);
    return RunCounts(size, longestRun, length).whole();
}

Inclusion::Inclusion(const SymbolSet& symbols, const std::vector<SymbolSet>& sets)
    : symbols_(symbols.size()),
      all_(static_cast<std::uint32_t>((std::uint64_t{1} << sets.size()) - 1)),
      sets_(sets) {
    assert(sets.size() <= static_cast<std::size_t>(kMostRequiredSets));
    std::vector<SymbolSet> unions(std::size_t{all_} + 1);
    unionSize_.assign(unions.size(), 0);
    for (std::uint32_t group = 1; group <= all_; ++group) {
        const int lowest = std::countr_zero(group);
        // Clearing the lowest bit gives a smaller group, whose union is already known: group 6 is
        // group 4 joined with set 1.
        unions[group] = unions[group & (group - 1)] | sets_[static_cast<std::size_t>(lowest)];
        unionSize_[group] = unions[group].size();
    }
}

std::vector<Inclusion::Term> Inclusion::terms(std::uint32_t held) const {
    std::vector<std::int64_t> bySize(static_cast<std::size_t>(symbols_) + 1, 0);
    const std::uint32_t open = all_ & ~held;
    // Every group within `open`, the empty one included.
    for (std::uint32_t group = open;; group = (group - 1) & open) {
        const int size = symbols_ - unionSize_[group];
        // Ten symbols with two disjoint sets of four give +1 at size 10, -2 at 6 and +1 at 2.
        bySize[static_cast<std::size_t>(size)] += std::popcount(group) % 2 == 0 ? 1 : -1;
        // Tested after the body so that the empty group counts; going on from 0 would wrap round
        // to `open` and never end.
        if (group == 0)
            break;
    }
    std::vector<Term> out;
    for (int size = symbols_; size >= 0; --size) {
        // Sizes whose groups cancel out are dropped.
        if (const std::int64_t c = bySize[static_cast<std::size_t>(size)])
            out.push_back({size, c});
    }
    return out;
}

// Bit i stands for sets_[i], the numbering that `held` in terms() uses.
std::uint32_t Inclusion::setsOf(char c) const {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < sets_.size(); ++i)
        mask |= sets_[i].contains(c) ? std::uint32_t{1} << i : 0;
    return mask;
}

// For those ten symbols at length 2 without a run limit: 100 - 2 * 36 + 4 = 32.
Natural countPasswords(const SetRules& rules, int length) {
    if (length < 1)
        return Natural();
    const Inclusion inclusion(rules.symbols, essentialSets(rules));
    return Inclusion::sum(inclusion.terms(0),
                          [&](int size) { return countRuns(size, rules.maxConsecutive, length); });
}

double rulesStrength(const SetRules& rules, int length) {
    return countPasswords(rules, length).log2();
}

}  // namespace orvik::generation
