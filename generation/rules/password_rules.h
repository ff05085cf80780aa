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

// A set of symbols of which a password must hold one, and the rule it comes from, for messages:
// a required property as written, or with `eachClass` the name or bracket of a class that
// SetAdjustments::requireEach made required (set_rules.h).
struct Requirement {
    base::SymbolSet symbols{};
    std::string rule{};
    bool eachClass = false;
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

// The classes that a caller names apart from a site's rules (set_rules.h), each with its symbols.
enum class TypedClass { Upper, Digits, Specials };

// Why a length is the least or the greatest that some password keeping the rules has.
struct LengthBound {
    enum class Why {
        Limit,         // 1, or base::kLongestLength: no rule sets it
        Rule,          // the minlength or maxlength of `rules`
        RequiredSets,  // the fewest symbols that hold one of each of `rules`
        OneSymbol,     // the max-consecutive of `rules`, whose set has one symbol
    };
    Why why = Why::Limit;
    int length = 0;
    std::vector<Requirement> rules{};
};

// What is wrong with a site's rules, or with what is asked of them; the caller words it (cli/).
struct RulesError {
    enum class Kind {
        Unreadable,          // `message` says where the reader stopped (Russian, one line)
        NoSymbol,            // the rules allow no symbol
        LookAlikesLeftNone,  // the look-alikes left out, no symbol is left in the set
        LookAlikesEmptied,   // and none in the required set of rules[0]
        NoRunAtAll,          // rules[0], a max-consecutive of 0
        TooManySets,         // `count` required sets, more than `most`
        NoPassword,          // no length lies between `lower` and `upper`
        Shorter,             // `count`, a length below `lower`
        Longer,              // `count`, a length above `upper`
        NotAllowed,          // the class `typed`, asked for, is none the rules allow
        LeftOutAll,          // the class `typed` left out, no symbol is left
        LeftOutRequired,     // and none in the required set of rules[0]
        SpecialsNotAscii,    // the special set given holds a byte past ASCII
        NotASpecial,         // or `text`, a letter or a digit
        NoSpecial,           // or nothing at all
    };
    Kind kind = Kind::Unreadable;
    std::string message{};
    TypedClass typed = TypedClass::Upper;
    std::vector<Requirement> rules{};
    std::string text{};
    int count = 0, most = 0;
    LengthBound lower{}, upper{};
};

// Reads `text`; the class special stands for `special`. An unknown property or class, a broken
// bracket or list, a number that is not a whole one, and a required class without symbols are
// errors.
std::variant<PasswordRules, RulesError> parsePasswordRules(
    std::string_view text, const base::SymbolSet& special = base::kSpecialSymbols);

// A text quoted in a message, in «» or the quotes of the language in use, as shown() shows it.
std::string quoted(std::string_view text);

}  // namespace orvik::generation
