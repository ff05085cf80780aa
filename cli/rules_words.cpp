// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rules_words.h"

#include <string_view>
#include <vector>

#include "base/fixed_text.h"
#include "base/said.h"
#include "cli/option_table.h"

namespace orvik::cli {
namespace {

using base::filled;
using generation::LengthBound;
using generation::Requirement;
using generation::RulesError;
using generation::TypedClass;
using Kind = RulesError::Kind;

// Every message about rules; {} is what is filled in, rules come quoted.
namespace says {
// The bound texts here are clauses without a full stop: lowerBound() and upperBound() choose one,
// and rulesMessage() sets it into kNoPassword, kShorter or kLonger.
constexpr base::Said kAtLeast = base::said("длина не меньше {}");
constexpr base::Said kLongestMade = base::said("orvik-gen делает пароли не длиннее {}");
constexpr base::Said kNeedsAtLeast = base::said("для {} нужна длина не меньше {}");
constexpr base::Said kAllowsAtMost = base::said("{} допускает длину не больше {}");
constexpr base::Said kOneSymbolAtMost =
    base::said("{} при единственном символе в наборе допускает длину не больше {}");
constexpr base::Said kNoSymbol = base::said("правила не допускают ни одного символа");
constexpr base::Said kLookAlikesLeftNone =
    base::said("{}: в наборе пароля не осталось ни одного символа");
constexpr base::Said kLookAlikesEmptied =
    base::said("{}: в наборе {} не осталось ни одного символа");
constexpr base::Said kNoRunAtAll =
    base::said("{}: так не бывает ни в одном пароле, каждый символ — уже серия из одного");
constexpr base::Said kTooManySets =
    base::said("слишком много разных обязательных наборов: {} (можно не больше {})");
constexpr base::Said kNoPassword = base::said("правилам не отвечает ни один пароль: {}, а {}");
constexpr base::Said kShorter = base::said("длина {} меньше допустимой: {}");
constexpr base::Said kLonger = base::said("длина {} больше допустимой: {}");
constexpr base::Said kNotAllowed = base::said("{}: правила не допускают {}");
constexpr base::Said kLeftOutAll = base::said("{}: без {} правила не допускают ни одного символа");
constexpr base::Said kLeftOutRequired =
    base::said("{} не сочетается с {}: без {} в этом наборе не остаётся ни одного символа");
constexpr base::Said kSpecialsNotAscii =
    base::said("{}: годятся только знаки ASCII, кроме букв и цифр, а также пробел");
constexpr base::Said kNotASpecial =
    base::said("{}: {} — не спецсимвол; годятся знаки ASCII, кроме букв и цифр, а также пробел");
constexpr base::Said kNoSpecial = base::said("{}: нужен хотя бы один символ");
}  // namespace says

// An option as the command line spells it: its long name, or its letter where it has none.
std::string spelled(int code) {
    // The code 'u' gives "--upper", while 's' gives "-s", as its row has no long name. A code
    // without a row is also written as a letter, so it would have to be a printable character.
    const OptionEntry* row = optionRow(code);
    if (row != nullptr && row->name != nullptr)
        return std::string("--") + row->name;
    return std::string{'-', static_cast<char>(code)};
}

// The options that ask for a typed class and leave it out, and the class after "без".
struct ClassWords {
    // Codes of option table rows, passed to spelled(); a change of code there must be made here as
    // well.
    int given, leftOut;
    base::Said without;
};
// The class names are in the genitive, which fits both "без" and "не допускают", so one wording
// serves three messages. The switch has no default, which lets compilers warn about a new
// enumerator; the return after it covers a value outside the enumeration.
ClassWords wordsOf(TypedClass typed) {
    switch (typed) {
        case TypedClass::Upper:
            return {'u', 'U', base::said("прописных букв")};
        case TypedClass::Digits:
            return {'d', 'D', base::said("цифр")};
        case TypedClass::Specials:
            return {'s', 'S', base::said("спецсимволов")};
    }
    return {'u', 'U', base::said("прописных букв")};
}

// A rule quoted: a required class that --require-each made is named with the option.
std::string quotedRule(const Requirement& rule) {
    if (!rule.eachClass)
        return generation::quoted(rule.rule);
    // The option goes inside the quotation with the class, as in "--require-each: ..." before the
    // rule's text, so that users do not search their own rules for a requirement that the switch
    // added.
    return generation::quoted(spelled(kRequireEach) + ": " + rule.rule);
}

// Joins the rules with ", " and puts nothing before the first. An empty list gives an empty
// string.
std::string quotedRules(const std::vector<Requirement>& rules) {
    std::string out;
    for (const Requirement& r : rules)
        out.append(out.empty() ? "" : ", ").append(quotedRule(r));
    return out;
}

// The guard matters because front() on an empty vector is undefined; without a rule the blank in
// the message is filled with nothing.
std::string firstRule(const RulesError& error) {
    return error.rules.empty() ? std::string() : quotedRule(error.rules.front());
}

std::string lowerBound(const LengthBound& bound) {
    const std::string length = std::to_string(bound.length);
    // A plain limit has no rule to blame, so just the number is given. For other reasons all the
    // rules of the bound are quoted, since together they call for this length.
    if (bound.why == LengthBound::Why::Limit)
        return filled(says::kAtLeast, {length});
    return filled(says::kNeedsAtLeast, {quotedRules(bound.rules), length});
}

std::string upperBound(const LengthBound& bound) {
    const std::string length = std::to_string(bound.length);
    // Worked out before the reason is known, and Limit may come without rules, hence the test for
    // an empty list. Unlike lowerBound(), this quotes just the first rule.
    const std::string rule = bound.rules.empty() ? std::string() : quotedRule(bound.rules.front());
    switch (bound.why) {
        case LengthBound::Why::Rule:
        case LengthBound::Why::RequiredSets:
            return filled(says::kAllowsAtMost, {rule, length});
        case LengthBound::Why::OneSymbol:
            return filled(says::kOneSymbolAtMost, {rule, length});
        // Leaves the switch for the common ending, which names the longest password the program
        // makes and quotes no rule.
        case LengthBound::Why::Limit:
            break;
    }
    return filled(says::kLongestMade, {length});
}

}  // namespace

// Picks the sentence by kind, and the kind decides which fields of the error are read. count, for
// instance, is a number of sets for TooManySets but the length in question for Shorter and Longer.
// The class words are looked up for every kind, though just the three kinds about a typed class
// use them.
std::string rulesMessage(const RulesError& error) {
    const ClassWords named = wordsOf(error.typed);
    switch (error.kind) {
        // The message already in the error is passed on unchanged, with no option name added.
        case Kind::Unreadable:
            return error.message;
        case Kind::NoSymbol:
            return std::string(base::text(says::kNoSymbol));
        case Kind::LookAlikesLeftNone:
            return filled(says::kLookAlikesLeftNone, {spelled(kNoLookAlikes)});
        case Kind::LookAlikesEmptied:
            return filled(says::kLookAlikesEmptied, {spelled(kNoLookAlikes), firstRule(error)});
        case Kind::NoRunAtAll:
            return filled(says::kNoRunAtAll, {firstRule(error)});
        case Kind::TooManySets:
            return filled(says::kTooManySets,
                          {std::to_string(error.count), std::to_string(error.most)});
        // Sets the two bounds against each other. With a lower limit of 12 and a rule allowing 10
        // it reads "длина не меньше 12, а ... допускает длину не больше 10".
        case Kind::NoPassword:
            return filled(says::kNoPassword, {lowerBound(error.lower), upperBound(error.upper)});
        case Kind::Shorter:
            return filled(says::kShorter, {std::to_string(error.count), lowerBound(error.lower)});
        case Kind::Longer:
            return filled(says::kLonger, {std::to_string(error.count), upperBound(error.upper)});
        case Kind::NotAllowed:
            return filled(says::kNotAllowed, {spelled(named.given), base::text(named.without)});
        case Kind::LeftOutAll:
            return filled(says::kLeftOutAll, {spelled(named.leftOut), base::text(named.without)});
        // The order follows the blanks of kLeftOutRequired: the option that leaves the class out,
        // the rule that needs it, then the class after "без". For Digits the option is
        // --no-digits.
        case Kind::LeftOutRequired:
            return filled(says::kLeftOutRequired,
                          {spelled(named.leftOut), firstRule(error), base::text(named.without)});
        case Kind::SpecialsNotAscii:
            return filled(says::kSpecialsNotAscii, {spelled(kSpecialSet)});
        case Kind::NotASpecial:
            return filled(says::kNotASpecial,
                          {spelled(kSpecialSet), generation::quoted(error.text)});
        case Kind::NoSpecial:
            return filled(says::kNoSpecial, {spelled(kSpecialSet)});
    }
    // Reached for a kind outside the enumeration, since every case above returns.
    return error.message;
}

}  // namespace orvik::cli
