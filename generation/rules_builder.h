// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generation/choices.h"
#include "generation/natural.h"
#include "generation/set_rules.h"

// Passwords that keep a set of rules, every one of them equally likely: nothing is forced into
// a position and nothing is shuffled. Of three ways to draw one, each exact, the first whose
// expected work is small is taken:
//   Independent: every symbol drawn evenly from the set; the whole password is drawn again
//                when it breaks a rule. At least 1/64 of such passwords keep the rules.
//   Runs:        a string without long runs drawn exactly (below), again when it misses a
//                required set; at least 1/64 of such strings keep the rules.
//   Exact:       symbol by symbol, each chosen with the weight of the number of passwords
//                that begin with what is drawn so far and it (rules_count.h), so that every
//                password comes with probability 1/count. A run of weighted choices takes a
//                uniform integer below the sum of the weights.
// Each draw ends in bounded expected time; the last needs no retries.
namespace orvik::generation {

class RulesBuilder {
  public:
    enum class Method { Independent, Runs, Exact };

    // `length` lies in the rules' range (lengthError gives nothing for it).
    RulesBuilder(const SetRules& rules, int length);
    // With the given way of drawing, which is exact for any rules, only slower: for tests and
    // benchmarks.
    RulesBuilder(const SetRules& rules, int length, Method method);
    ~RulesBuilder();
    RulesBuilder(const RulesBuilder&) = delete;
    RulesBuilder& operator=(const RulesBuilder&) = delete;

    // Appends one password. Reseeds only once, before the first draw, when nothing has reseeded
    // the generator yet, as the character-set builder does.
    void build(CompactChoices& choices, std::string& password) const;

    // How many passwords keep the rules at this length; each is drawn with probability 1/count.
    const Natural& count() const { return count_; }
    Method method() const { return method_; }

  private:
    class Sequence;

    RulesBuilder(const SetRules& rules, int length, std::optional<Method> method);
    Method quickest(int size) const;

    bool keepsRequired(const char* password) const;
    void drawIndependent(CompactChoices& choices, char* out) const;

    std::string symbols_;
    std::vector<std::uint32_t> setsOf_;  // for each symbol, the required sets that hold it
    std::uint32_t allSets_ = 0;
    int longestRun_ = 0;  // the longest run allowed, the length when runs are not limited
    int length_ = 0;
    Natural count_;
    Method method_ = Method::Independent;
    std::unique_ptr<Sequence> sequence_;  // for Runs and Exact
};

}  // namespace orvik::generation
