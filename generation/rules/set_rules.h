// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/password_length.h"
#include "base/symbol_set.h"
#include "generation/builders/charset.h"
#include "generation/rules/password_rules.h"

// What an evenly drawn password must keep: its set, the sets it must hold one symbol of, the
// longest run of one symbol, and the lengths at which some password keeps all of them. Made
// from a site's rules or from the character set's options, with the same adjustments.
namespace orvik::generation {

// What is asked of a set beyond its rules.
struct SetAdjustments {
    bool noLookAlikes = false;  // the symbols of kLookAlikes leave every set
    bool requireEach = false;   // a symbol at least of every class chosen or named
};

// The classes a caller names apart from a site's rules, each asked for (true), left out
// (false) or not named.
struct TypedClasses {
    std::optional<bool> upper = std::nullopt, digits = std::nullopt, specials = std::nullopt;
};

// More required sets than this, once those implied by others are left out, are refused: the
// exact count takes time and memory exponential in their number.
inline constexpr int kMostRequiredSets = 12;

struct SetRules {
    base::SymbolSet symbols;
    std::vector<Requirement> required;  // each non-empty and within `symbols`
    int maxConsecutive = 0;             // the longest run of one symbol; 0 for no limit
    // Every length from minLength to maxLength has a password that keeps the rules, and no
    // other length up to base::kLongestLength has one.
    int minLength = 1, maxLength = base::kLongestLength;
    // Why the bounds are where they are, naming the rules that set them, for messages.
    LengthBound lower{LengthBound::Why::Limit, 1}, upper{LengthBound::Why::Limit, maxLength};
};

// The symbols of each typed class.
base::SymbolSet symbolsOf(TypedClass typed);

// From a site's rules, adjusted as `adjustments` asks: the look-alikes out of every set, every
// class the rules name a required set. The classes `typed` names narrow the rules: one left
// out leaves the set and every required set, one asked for must be one the rules allow. Where
// that contradicts them (a required set left empty, no symbol left, a class the rules do not
// allow) the error names the class and the rule.
std::variant<SetRules, RulesError> setRules(const PasswordRules& rules,
                                            const SetAdjustments& adjustments,
                                            const TypedClasses& typed = {});

// From the character set's options: the lowercase letters and each run chosen, the special
// characters being `specials`, adjusted as `adjustments` asks (requireEach: every run chosen,
// each named as its run is). The length is left to the caller, within the result's range.
std::variant<SetRules, RulesError> setRules(const CharsetOptions& options,
                                            const base::SymbolSet& specials,
                                            const SetAdjustments& adjustments);

// A special set given as a text: printable ASCII symbols that are neither letters nor digits.
std::variant<base::SymbolSet, RulesError> specialsFromText(std::string_view text);

// Why `length` has no password that keeps the rules, with the bound it passes; nothing when
// it has one.
std::optional<RulesError> lengthError(const SetRules& rules, int length);

// The length taken when none is given: 20, or the nearest length the rules allow.
int defaultLength(const SetRules& rules);

// The required sets that count: no two alike, none that holds another (holding that one holds
// it too), none that is the whole set.
std::vector<base::SymbolSet> essentialSets(const SetRules& rules);

}  // namespace orvik::generation
