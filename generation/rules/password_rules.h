// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/symbol_set.h"

// A site's password rules in the passwordrules format: properties separated by ";", each a
// name, ":" and a value. minlength, maxlength and max-consecutive take a whole number;
// required and allowed take classes separated by ",": upper, lower, digit, special,
// ascii-printable, unicode (taken as printable ASCII) or symbols in brackets, "[-!@]". In
// brackets "-" may stand only first and "]" only last; symbols outside printable ASCII are
// dropped. Names are case-insensitive and may have blanks around them.
namespace orvik::generation {

// A set of symbols of which a password must hold one, and the rule it comes from, for messages.
struct Requirement {
    base::SymbolSet symbols;
    std::string rule;
};

struct PasswordRules {
    int minLength = 0;                  // the greatest minlength, 0 when none
    std::optional<int> maxLength;       // the least maxlength
    std::optional<int> maxConsecutive;  // the least max-consecutive
    std::vector<Requirement> required;  // one for each required property
    // The password's set: every allowed and required class together, or all printable ASCII
    // when the rules name none.
    base::SymbolSet allowed;
    // Every class named, on its own, with its name or bracket as the rule.
    std::vector<Requirement> classes;
    // The properties that set minLength, maxLength and maxConsecutive, as written.
    std::string minLengthRule, maxLengthRule, maxConsecutiveRule;
};

// A number beyond this is taken as this one: it is past every limit anyway.
inline constexpr int kLargestRuleNumber = 1'000'000;

struct RulesError {
    std::string message;  // Russian, one line, quoting the rule at fault
};

// Reads `text`; the class special stands for `special`. An unknown property or class, a broken
// bracket or list, a number that is not a whole one, and a required class without symbols are
// errors.
std::variant<PasswordRules, RulesError> parsePasswordRules(
    std::string_view text, const base::SymbolSet& special = base::kSpecialSymbols);

// A text quoted in a message, in «», as shown() shows it.
std::string quoted(std::string_view text);

}  // namespace orvik::generation
