// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/rules_builder.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <optional>

#include "generation/rules/rules_count.h"
#include "platform/wipe.h"

namespace orvik::generation {
using base::Natural;
using base::SymbolSet;

namespace {

// At least this share of the tries of a retrying draw must succeed: at most 64 tries are
// expected.
constexpr std::uint32_t kLeastShare = 64;

// A uniform integer below `bound` (not zero): as many random bits as the bound has, drawn again
// while they come to the bound or more, which happens less than half of the time.
Natural uniformBelow(const Natural& bound, EvenDraws& draws) {
    const std::size_t limbs = bound.limbs().size();
    const int topBits = bound.bitLength() - static_cast<int>(32 * (limbs - 1));
    const std::uint32_t topMask = topBits == 32 ? ~std::uint32_t{0} : (1u << topBits) - 1;
    for (;;) {
        std::vector<std::uint32_t> drawn(limbs);
        for (std::uint32_t& limb : drawn)
            limb = draws.word();
        drawn.back() &= topMask;
        Natural value = Natural::fromLimbs(std::move(drawn));
        if (value < bound)
            return value;
        value.wipe(platform::wipe);
    }
}

// An index into `weights` with probability proportional to its weight.
std::size_t weightedChoice(const std::vector<Natural>& weights, EvenDraws& draws) {
    std::size_t nonZero = 0, only = 0;
    Natural total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!weights[i].isZero()) {
            ++nonZero;
            only = i;
            total += weights[i];
        }
    }
    assert(nonZero > 0);
    if (nonZero == 1)
        return only;
    Natural value = uniformBelow(total, draws);
    Natural below;
    std::size_t chosen = weights.size() - 1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        below += weights[i];
        if (value < below) {
            chosen = i;
            break;
        }
    }
    value.wipe(platform::wipe);
    return chosen;
}

}  // namespace

// Strings that keep the run limit and the given required sets, drawn symbol by symbol with
// exact weights. Symbols held by the same sets are alike to the count, so they are taken
// together as a kind, and a symbol is chosen in two steps: its kind by weight, then evenly
// among the kind's symbols other than the one before (which only the weight of going on with
// the run stands for).
class RulesBuilder::Sequence {
  public:
    Sequence(const SymbolSet& symbols, const std::vector<SymbolSet>& sets, int longestRun,
             int length)
        : inclusion_(symbols, sets), longestRun_(longestRun), length_(length) {
        for (const char c : symbols.symbols()) {
            const std::uint32_t held = inclusion_.setsOf(c);
            auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                                     [held](const Kind& k) { return k.sets == held; });
            if (kind == kinds_.end())
                kind = kinds_.insert(kinds_.end(), Kind{held, {}});
            kind->symbols += c;
        }
        terms_.resize(std::size_t{inclusion_.all()} + 1);
        runs_.resize(static_cast<std::size_t>(symbols.size()) + 1);
        for (std::uint32_t held = 0; held <= inclusion_.all(); ++held) {
            terms_[held] = inclusion_.terms(held);
            for (const Inclusion::Term& term : terms_[held]) {
                auto& runs = runs_[static_cast<std::size_t>(term.size)];
                // A set emptied by the groups cannot follow a symbol already drawn.
                if (term.size > 0 && !runs)
                    runs.emplace(term.size, longestRun, length);
            }
        }
    }

    void draw(EvenDraws& draws, char* out) const {
        std::uint32_t held = 0;
        std::optional<char> before;
        int run = 0;
        std::vector<Natural> weights(kinds_.size() + 1);
        for (int position = 0; position < length_; ++position) {
            const int rest = length_ - position - 1;
            // Weight 0 goes on with the run; weight 1 + k begins a new one with a symbol of kind k.
            weights[0] = before && run < longestRun_ ? completions(held, rest, run + 1) : Natural();
            for (std::size_t k = 0; k < kinds_.size(); ++k) {
                const int count = choosable(kinds_[k], before);
                weights[k + 1] = count > 0 ? completions(held | kinds_[k].sets, rest, 1) *
                                                 static_cast<std::uint32_t>(count)
                                           : Natural();
            }
            const std::size_t chosen = weightedChoice(weights, draws);
            if (chosen == 0) {
                out[position] = *before;
                ++run;
                continue;
            }
            const Kind& kind = kinds_[chosen - 1];
            auto index =
                static_cast<int>(draws.uniform(static_cast<unsigned>(choosable(kind, before))));
            for (const char c : kind.symbols) {
                if (before == c)
                    continue;
                if (index-- == 0) {
                    out[position] = c;
                    break;
                }
            }
            before = out[position];
            run = 1;
            held |= kind.sets;
        }
    }

  private:
    struct Kind {
        std::uint32_t sets;
        std::string symbols;
    };

    static int choosable(const Kind& kind, std::optional<char> before) {
        const bool holdsBefore = before && kind.symbols.find(*before) != std::string::npos;
        return static_cast<int>(kind.symbols.size()) - (holdsBefore ? 1 : 0);
    }

    // The strings of `rest` more symbols after a run of `run` that hold the sets not in `held`.
    Natural completions(std::uint32_t held, int rest, int run) const {
        return Inclusion::sum(terms_[held], [&](int size) {
            assert(size > 0);
            return runs_[static_cast<std::size_t>(size)]->afterRun(rest, run);
        });
    }

    Inclusion inclusion_;
    int longestRun_, length_;
    std::vector<Kind> kinds_;
    std::vector<std::vector<Inclusion::Term>> terms_;  // by the sets held
    std::vector<std::optional<RunCounts>> runs_;       // by the size of the set
};

RulesBuilder::RulesBuilder(const SetRules& rules, int length)
    : RulesBuilder(rules, length, std::nullopt) {}

RulesBuilder::RulesBuilder(const SetRules& rules, int length, Method method)
    : RulesBuilder(rules, length, std::optional<Method>(method)) {}

RulesBuilder::RulesBuilder(const SetRules& rules, int length, std::optional<Method> method)
    : rules_(rules),
      symbols_(rules.symbols.symbols()),
      longestRun_(rules.maxConsecutive > 0 ? std::min(rules.maxConsecutive, length) : length),
      length_(length),
      count_(countPasswords(rules, length)) {
    assert(!count_.isZero());
    const std::vector<SymbolSet> sets = essentialSets(rules);
    const Inclusion inclusion(rules.symbols, sets);
    allSets_ = inclusion.all();
    static_assert(kMostRequiredSets <= 16, "a set is one of a symbol's sixteen tags");
    for (const char c : symbols_)
        setsOf_[static_cast<unsigned char>(c)] = static_cast<std::uint16_t>(inclusion.setsOf(c));

    method_ = method ? *method : quickest(static_cast<int>(symbols_.size()));
    if (method_ == Method::Runs)
        sequence_ = std::make_unique<Sequence>(rules.symbols, std::vector<SymbolSet>{}, longestRun_,
                                               length);
    else if (method_ == Method::Exact)
        sequence_ = std::make_unique<Sequence>(rules.symbols, sets, longestRun_, length);
}

RulesBuilder::Method RulesBuilder::quickest(int size) const {
    const auto n = static_cast<std::uint32_t>(size);
    const Natural enough = count_ * kLeastShare;
    if (enough >= Natural::power(n, length_))
        return Method::Independent;
    if (longestRun_ < length_ && enough >= countRuns(size, longestRun_, length_))
        return Method::Runs;
    return Method::Exact;
}

RulesBuilder::~RulesBuilder() = default;

RulesBuilder::RulesBuilder(RulesBuilder&&) noexcept = default;
RulesBuilder& RulesBuilder::operator=(RulesBuilder&&) noexcept = default;

bool RulesBuilder::keepsRequired(const char* password) const {
    unsigned held = 0;
    for (int i = 0; i < length_; ++i)
        held |= setsOf_[static_cast<unsigned char>(password[i])];
    return held == allSets_;
}

void RulesBuilder::drawSequence(EvenDraws& draws, char* out) const {
    if (method_ == Method::Exact) {
        sequence_->draw(draws, out);
        return;
    }
    do
        sequence_->draw(draws, out);
    while (!keepsRequired(out));
}

}  // namespace orvik::generation
