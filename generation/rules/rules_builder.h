// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/natural.h"
#include "generation/random/choices.h"
#include "generation/rules/set_rules.h"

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

// What the slower ways draw with, whatever kind of choices the caller has.
class EvenDraws {
  public:
    virtual unsigned uniform(unsigned n) = 0;  // 0 to n - 1 evenly, 1 <= n <= 2^16
    virtual std::uint32_t word() = 0;          // 32 even bits

  protected:
    ~EvenDraws() = default;
};

class RulesBuilder {
  public:
    enum class Method { Independent, Runs, Exact };

    // `length` lies in the rules' range (lengthError gives nothing for it).
    RulesBuilder(const SetRules& rules, int length);
    // With the given way of drawing, which is exact for any rules, only slower: for tests and
    // benchmarks.
    RulesBuilder(const SetRules& rules, int length, Method method);
    ~RulesBuilder();
    RulesBuilder(RulesBuilder&&) noexcept;
    RulesBuilder& operator=(RulesBuilder&&) noexcept;

    // Appends one password, with the even choices of `choices` (EvenChoices, random/choices.h).
    // Reseeds only once, before the first draw, when nothing has reseeded the generator yet, as
    // the character-set builder does.
    template <EvenChoices Choices>
    void build(Choices& choices, std::string& password) const {
        const std::size_t start = password.size();
        password.resize(start + static_cast<std::size_t>(length_));
        build(choices, password.data() + start);
    }
    // The same password written at `out`, which has room for length() symbols; returns how
    // many it wrote, always length().
    template <EvenChoices Choices>
    std::size_t build(Choices& choices, char* out) const {
        buildLines(choices, out, 1, {});
        return static_cast<std::size_t>(length_);
    }
    // `count` passwords, each followed by `ending`, written at `out`, which has room for
    // count * (length() + ending.size()) bytes; returns how many bytes it wrote.
    template <EvenChoices Choices>
    std::size_t buildLines(Choices& choices, char* out, std::size_t count,
                           std::string_view ending) const {
        if (!choices.reseeded())
            choices.reseed();
        if (method_ == Method::Independent)
            return drawIndependent(choices, out, count, ending);
        EvenDrawsOf<Choices> draws(choices);
        char* at = out;
        for (std::size_t i = 0; i < count; ++i) {
            drawSequence(draws, at);
            at = endLine(at + length_, ending);
        }
        return static_cast<std::size_t>(at - out);
    }

    // How many passwords keep the rules at this length; each is drawn with probability 1/count.
    const base::Natural& count() const { return count_; }
    Method method() const { return method_; }
    int length() const { return length_; }
    // What it keeps.
    const SetRules& rules() const { return rules_; }

  private:
    class Sequence;

    template <typename Choices>
    class EvenDrawsOf final : public EvenDraws {
      public:
        explicit EvenDrawsOf(Choices& choices) : choices_(choices) {}
        unsigned uniform(unsigned n) override { return choices_.uniform(n); }
        std::uint32_t word() override { return choices_.word(); }

      private:
        Choices& choices_;
    };

    RulesBuilder(const SetRules& rules, int length, std::optional<Method> method);
    Method quickest(int size) const;

    // Every symbol evenly; the whole password again when it breaks a rule.
    template <typename Choices>
    std::size_t drawIndependent(Choices& choices, char* out, std::size_t count,
                                std::string_view ending) const {
        const unsigned all = allSets_;
        const int length = length_, longest = longestRun_;
        // The sets a password holds come with its symbols, as their tags.
        const auto keeps = [=](const char* password, unsigned held) {
            if (held != all)
                return false;
            if (longest < length) {
                // The set's symbols differ, so a run is a run of equal bytes.
                int run = 1;
                for (int i = 1; i < length; ++i) {
                    run = password[i] == password[i - 1] ? run + 1 : 1;
                    if (run > longest)
                        return false;
                }
            }
            return true;
        };
        return choices.evenLines(symbols_, setsOf_, out, static_cast<std::size_t>(length), count,
                                 ending, keeps);
    }
    // Runs or Exact.
    void drawSequence(EvenDraws& draws, char* out) const;
    bool keepsRequired(const char* password) const;

    SetRules rules_;
    std::string symbols_;
    SymbolTags setsOf_{};  // for each byte, the required sets that hold it, a bit each
    unsigned allSets_ = 0;
    int longestRun_ = 0;  // the longest run allowed, the length when runs are not limited
    int length_ = 0;
    base::Natural count_;
    Method method_ = Method::Independent;
    std::unique_ptr<Sequence> sequence_;  // for Runs and Exact
};

}  // namespace orvik::generation
