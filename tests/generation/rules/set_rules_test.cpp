// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/set_rules.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace orvik::generation {
using base::SymbolSet;

namespace {

// These are in ascending character order, the order symbols() returns, so they can be compared
// with its result directly.
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kLower = "abcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "0123456789";

// An error from parsing and one from building the rules come back in the same variant, so a
// refusal can be checked without knowing which step made it.
std::variant<SetRules, RulesError> fromText(const char* text, SetAdjustments adjustments = {}) {
    const auto parsed = parsePasswordRules(text);
    if (const auto* error = std::get_if<RulesError>(&parsed))
        return *error;
    return setRules(std::get<PasswordRules>(parsed), adjustments);
}

// For texts that ought to be kept. A refusal records a failure and yields default rules, so the
// checks after it may fail as well.
SetRules rulesOf(const char* text, SetAdjustments adjustments = {}) {
    auto result = fromText(text, adjustments);
    if (auto* error = std::get_if<RulesError>(&result)) {
        ADD_FAILURE() << text << ": refused, kind " << static_cast<int>(error->kind);
        return {};
    }
    return std::get<SetRules>(result);
}

// Turns the sets into strings, so they compare in order and a mismatch prints readable symbols.
std::vector<std::string> setsOf(const std::vector<SymbolSet>& sets) {
    std::vector<std::string> out;
    for (const SymbolSet& s : sets)
        out.push_back(s.symbols());
    return out;
}

// Going through a SymbolSet puts the symbols in ascending order and drops repeats: "b1a" becomes
// "1ab". Expected values can thus be written in whatever order reads best.
std::string sorted(const std::string& symbols) {
    return SymbolSet(symbols).symbols();
}

using Why = LengthBound::Why;

// Each bound with why it is where it is and the rules that set it (cli/ words them, and
// tests/cli/rules_words_test.cpp holds the words).
struct RangeCase {
    const char* text;
    SetAdjustments adjustments;
    int minLength, maxLength;
    Why minWhy;
    std::vector<std::string> minRules;
    Why maxWhy;
    std::vector<std::string> maxRules;
};

// A bound in the text does not count when the limits 1 and 999 are tighter: minlength 0 and
// maxlength 5000 give 1 to 999 with Why::Limit, not Why::Rule. In the same way the tighter of two
// upper bounds is the one named, so maxlength 2 wins over a run limit of 3.
const RangeCase kRanges[] = {
    {"", {}, 1, 999, Why::Limit, {}, Why::Limit, {}},
    {"minlength: 8; maxlength: 16",
     {},
     8,
     16,
     Why::Rule,
     {"minlength: 8"},
     Why::Rule,
     {"maxlength: 16"}},
    {"minlength: 0; maxlength: 5000", {}, 1, 999, Why::Limit, {}, Why::Limit, {}},
    // Three required sets need three symbols, more than the minlength.
    {"minlength: 2; required: upper; required: lower; required: digit",
     {},
     3,
     999,
     Why::RequiredSets,
     {"required: upper", "required: lower", "required: digit"},
     Why::Limit,
     {}},
    // One symbol can hold two required sets.
    {"required: [ab]; required: [bc]", {}, 1, 999, Why::Limit, {}, Why::Limit, {}},
    {"required: [a]; required: [b]; required: [ab]",
     {},
     2,
     999,
     Why::RequiredSets,
     {"required: [a]", "required: [b]"},
     Why::Limit,
     {}},
    // A lone symbol repeats, so its run limit is the longest password.
    {"allowed: [a]; max-consecutive: 3",
     {},
     1,
     3,
     Why::Limit,
     {},
     Why::OneSymbol,
     {"max-consecutive: 3"}},
    {"allowed: [a]; max-consecutive: 3; maxlength: 2",
     {},
     1,
     2,
     Why::Limit,
     {},
     Why::Rule,
     {"maxlength: 2"}},
    // The classes that requireEach makes required are named as the rules name them.
    {"allowed: upper, digit",
     {.noLookAlikes = false, .requireEach = true},
     2,
     999,
     Why::RequiredSets,
     {"upper", "digit"},
     Why::Limit,
     {}},
};

// Overload for requirements rather than text: it picks out the wording of each rule, in order, for
// comparison with the expected names.
std::vector<std::string> rulesOf(const std::vector<Requirement>& requirements) {
    std::vector<std::string> out;
    for (const Requirement& r : requirements)
        out.push_back(r.rule);
    return out;
}

TEST(SetRules, TheLengthsAreThoseSomePasswordKeeps) {
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.text);
        const SetRules rules = rulesOf(c.text, c.adjustments);
        EXPECT_EQ(rules.minLength, c.minLength);
        EXPECT_EQ(rules.maxLength, c.maxLength);
        EXPECT_EQ(rules.lower.why, c.minWhy);
        // The length is kept twice, as minLength and inside the bound with its reason, and the two
        // must not drift apart.
        EXPECT_EQ(rules.lower.length, c.minLength);
        EXPECT_EQ(rulesOf(rules.lower.rules), c.minRules);
        EXPECT_EQ(rules.upper.why, c.maxWhy);
        EXPECT_EQ(rules.upper.length, c.maxLength);
        EXPECT_EQ(rulesOf(rules.upper.rules), c.maxRules);
    }
}

TEST(SetRules, RequiredSetsImpliedByOthersDoNotCount) {
    const SetRules rules = rulesOf(
        "required: digit; required: [12]; required: digit, upper; required: [21]; required: "
        "ascii-printable; required: [1x]");
    // A set that contains another one is met whenever the smaller is, so only the smallest sets
    // remain. digit contains [12], [21] is the same set again, and ascii-printable contains both
    // survivors. [1x] stays because a password can hold 2 and neither 1 nor x.
    EXPECT_EQ(setsOf(essentialSets(rules)), (std::vector<std::string>{"12", "1x"}));
}

TEST(SetRules, LookAlikesLeaveEverySet) {
    const SetRules rules =
        rulesOf("required: digit; required: upper, [|]; allowed: lower", {.noLookAlikes = true});
    EXPECT_EQ(rules.symbols.symbols(),
              sorted("23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz"));
    ASSERT_EQ(rules.required.size(), 2u);
    // The required sets keep the order of the text, so index 0 is the digits.
    EXPECT_EQ(rules.required[0].symbols.symbols(), "23456789");
    EXPECT_EQ(rules.required[1].symbols.symbols(), sorted("ABCDEFGHJKLMNPQRSTUVWXYZ"));
}

TEST(SetRules, RequireEachMakesEveryNamedClassRequired) {
    const SetRules rules =
        rulesOf("allowed: upper, [-!]; required: digit, lower", {.requireEach = true});
    // Each class named under allowed becomes a required set of its own, ahead of the sets the text
    // already requires.
    EXPECT_EQ(setsOf(essentialSets(rules)),
              (std::vector<std::string>{kUpper, "!-", "0123456789", kLower}));
    // The four sets share no symbol, so a password needs at least one place for each.
    EXPECT_EQ(rules.minLength, 4);
}

TEST(SetRules, TheCharacterSetsOptionsMakeTheSameRules) {
    const SymbolSet specials("!@");
    // Lower-case letters are not asked for here yet appear in the result; the options only add
    // classes to them.
    const auto made = setRules(CharsetOptions{.digits = true, .special = true, .upper = true},
                               specials, {.requireEach = true});
    ASSERT_TRUE(std::holds_alternative<SetRules>(made));
    const auto& rules = std::get<SetRules>(made);
    EXPECT_EQ(rules.symbols.symbols(), sorted(kLower + kDigits + "!@" + kUpper));
    std::vector<std::string> named;
    for (const Requirement& r : rules.required) {
        named.push_back(r.rule);
        // The flag marks sets that are required because of requireEach, as opposed to sets
        // required by a rule.
        EXPECT_TRUE(r.eachClass) << r.rule;
    }
    // The order is lower case, digits, specials, upper case, and the names are the Russian words
    // these requirements carry as their rule.
    EXPECT_EQ(named, (std::vector<std::string>{"строчные буквы", "цифры", "спецсимволы",
                                               "прописные буквы"}));
    EXPECT_EQ(rules.minLength, 4);
    EXPECT_EQ(rules.maxConsecutive, 0);

    // With no option set, the lower-case letters are left, here without l and o. As requireEach is
    // off, nothing becomes required.
    const auto lowerOnly = setRules(CharsetOptions{}, specials, {.noLookAlikes = true});
    ASSERT_TRUE(std::holds_alternative<SetRules>(lowerOnly));
    EXPECT_EQ(std::get<SetRules>(lowerOnly).symbols.symbols(), "abcdefghijkmnpqrstuvwxyz");
    EXPECT_TRUE(std::get<SetRules>(lowerOnly).required.empty());
}

using Kind = RulesError::Kind;

// What each refusal says, as a kind and the rules at fault; the words are cli/'s
// (tests/cli/rules_words_test.cpp).
struct ErrorCase {
    const char* text;
    SetAdjustments adjustments;
    Kind kind;
    // Stays empty where the refusal names no single rule, as when two bounds cross.
    std::vector<std::string> rules;
};

// NoPassword covers each way the bounds can cross. Three separate sets need 3 places against a
// maxlength of 2, maxlength 0 lies below 1, minlength 1000 lies above 999, and a lone symbol with
// a run limit of 1 ends at length 1 against a minlength of 2. Keep the row with too many sets
// last, because the test below finds it by that position.
const ErrorCase kErrors[] = {
    {"minlength: 20; maxlength: 10;", {}, Kind::NoPassword, {}},
    {"required: upper; required: lower; required: digit; maxlength: 2", {}, Kind::NoPassword, {}},
    {"maxlength: 0", {}, Kind::NoPassword, {}},
    {"minlength: 1000", {}, Kind::NoPassword, {}},
    {"max-consecutive: 0", {}, Kind::NoRunAtAll, {"max-consecutive: 0"}},
    {"allowed: [a]; required: [a]; max-consecutive: 1; minlength: 2", {}, Kind::NoPassword, {}},
    {"allowed: []", {}, Kind::NoSymbol, {}},
    {"required: [0O]; allowed: lower",
     {.noLookAlikes = true},
     Kind::LookAlikesEmptied,
     {"required: [0O]"}},
    {"allowed: [0Oo1lI|]", {.noLookAlikes = true}, Kind::LookAlikesLeftNone, {}},
    {"required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
     "required: [g]; required: [h]; required: [i]; required: [j]; required: [k]; required: [l]; "
     "required: [m]",
     {},
     Kind::TooManySets,
     {}},
};

TEST(SetRules, RulesNoPasswordKeepsAreRefusedNamingTheRule) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.text);
        const auto result = fromText(c.text, c.adjustments);
        const auto* error = std::get_if<RulesError>(&result);
        // EXPECT with the check for null after it, rather than ASSERT, lets the remaining rows run
        // when one is wrongly kept.
        EXPECT_NE(error, nullptr) << "kept without an error";
        if (error) {
            EXPECT_EQ(error->kind, c.kind);
            EXPECT_EQ(rulesOf(error->rules), c.rules);
        }
    }
    // The bounds that meet no password, and the count of sets past the most.
    const auto crossed = fromText("minlength: 20; maxlength: 10;");
    ASSERT_TRUE(std::holds_alternative<RulesError>(crossed));
    const RulesError& error = std::get<RulesError>(crossed);
    // The text gives 20 as the lower bound and 10 as the upper one. The error carries both with
    // their reasons, since neither is wrong without the other.
    EXPECT_EQ(error.lower.why, Why::Rule);
    EXPECT_EQ(error.lower.length, 20);
    EXPECT_EQ(error.upper.why, Why::Rule);
    EXPECT_EQ(error.upper.length, 10);
    const auto many = fromText(kErrors[std::size(kErrors) - 1].text);
    ASSERT_TRUE(std::holds_alternative<RulesError>(many));
    // The thirteen one-symbol sets do not imply one another, so each of them counts towards the
    // most allowed.
    EXPECT_EQ(std::get<RulesError>(many).count, 13);
    EXPECT_EQ(std::get<RulesError>(many).most, kMostRequiredSets);
}

// The classes the command line names by options of their own narrow a site's rules where they
// can, and where they contradict them the error names the option and the rule.
TEST(SetRules, TypedClassesNarrowTheRulesOrNameTheRuleTheyContradict) {
    // std::get throws if the text did not parse, so each row needs a text that parses; the
    // refusals tested here come from setRules.
    const auto narrowed = [](const char* text, const TypedClasses& typed) {
        const auto parsed = parsePasswordRules(text);
        return setRules(std::get<PasswordRules>(parsed), {}, typed);
    };
    // The last three fields have defaults, so a row for kept rules can stop after its required
    // sets. In typed, false leaves a class out, true asks for it, and a field not given has no
    // effect.
    const struct {
        const char* rules;
        TypedClasses typed;
        std::string symbols;                         // when kept
        std::vector<std::string> required;           // when kept
        // Decides how a row is read: when set, the error is checked and symbols and required are
        // ignored; when not, the other way round.
        std::optional<Kind> refused = std::nullopt;  // else
        TypedClass named = TypedClass::Upper;
        std::vector<std::string> atFault = {};
    } rows[] = {
        {"allowed: upper, lower, digit", {.upper = false}, kLower + kDigits, {}},
        {"required: [aB0]; allowed: upper, lower",
         {.upper = false, .digits = false},
         kLower,
         {"a"}},
        {"required: upper, digit", {.digits = false}, kUpper, {kUpper}},
        {"allowed: ascii-printable", {.specials = false}, kUpper + kLower + kDigits, {}},
        // Asked for, a class the rules allow changes nothing.
        {"allowed: lower, digit", {.digits = true}, kLower + kDigits, {}},
        {"required: upper",
         {.upper = false},
         "",
         {},
         Kind::LeftOutRequired,
         TypedClass::Upper,
         {"required: upper"}},
        {"required: digit; allowed: lower",
         {.digits = false},
         "",
         {},
         Kind::LeftOutRequired,
         TypedClass::Digits,
         {"required: digit"}},
        {"required: [!#]; allowed: lower",
         {.specials = false},
         "",
         {},
         Kind::LeftOutRequired,
         TypedClass::Specials,
         {"required: [!#]"}},
        {"allowed: digit", {.digits = false}, "", {}, Kind::LeftOutAll, TypedClass::Digits, {}},
        {"allowed: lower", {.upper = true}, "", {}, Kind::NotAllowed, TypedClass::Upper, {}},
        {"allowed: lower", {.specials = true}, "", {}, Kind::NotAllowed, TypedClass::Specials, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rules);
        const auto made = narrowed(row.rules, row.typed);
        if (row.refused) {
            const auto* error = std::get_if<RulesError>(&made);
            ASSERT_NE(error, nullptr) << "kept without an error";
            EXPECT_EQ(error->kind, *row.refused);
            EXPECT_EQ(error->typed, row.named);
            EXPECT_EQ(rulesOf(error->rules), row.atFault);
            // A refused row has no rules to look at, so the checks below are for kept rows.
            continue;
        }
        const auto* rules = std::get_if<SetRules>(&made);
        ASSERT_NE(rules, nullptr) << "refused";
        // Both sides are in ascending order, so the rows may list their classes as they like. In
        // the second row, leaving out upper case and digits cuts [aB0] down to "a" and the allowed
        // symbols to the lower-case letters.
        EXPECT_EQ(rules->symbols.symbols(), sorted(row.symbols));
        std::vector<std::string> required;
        for (const Requirement& r : rules->required)
            required.push_back(r.symbols.symbols());
        std::vector<std::string> expected;
        for (const std::string& r : row.required)
            expected.push_back(sorted(r));
        // Compares the order of the sets as well as their symbols.
        EXPECT_EQ(required, expected);
    }
}

TEST(SetRules, ALengthOutsideTheRangeNamesTheBound) {
    const SetRules rules = rulesOf("minlength: 8; maxlength: 16");
    // Both ends belong to the range: 8 and 16 pass, while 7 and 17 are refused below.
    EXPECT_FALSE(lengthError(rules, 8));
    EXPECT_FALSE(lengthError(rules, 16));
    const auto shorter = lengthError(rules, 7);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->kind, Kind::Shorter);
    // The count carries the length that was asked for, and the bound it broke comes with the rule
    // that set it.
    EXPECT_EQ(shorter->count, 7);
    EXPECT_EQ(rulesOf(shorter->lower.rules), std::vector<std::string>{"minlength: 8"});
    const auto longer = lengthError(rules, 17);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->kind, Kind::Longer);
    EXPECT_EQ(longer->count, 17);
    EXPECT_EQ(rulesOf(longer->upper.rules), std::vector<std::string>{"maxlength: 16"});
    // 1000 is one past the general limit, so the error points to Why::Limit and 999 in place of a
    // rule.
    const auto past = lengthError(rulesOf(""), 1000);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->kind, Kind::Longer);
    EXPECT_EQ(past->upper.why, Why::Limit);
    EXPECT_EQ(past->upper.length, 999);
}

TEST(SetRules, WithoutALengthTwentyIsClampedIntoTheRange) {
    // The range 1 to 999 leaves 20 as it is, a maximum of 16 pulls it down, and a minimum of 24
    // pushes it up.
    EXPECT_EQ(defaultLength(rulesOf("")), 20);
    EXPECT_EQ(defaultLength(rulesOf("minlength: 8; maxlength: 16")), 16);
    EXPECT_EQ(defaultLength(rulesOf("minlength: 24")), 24);
}

TEST(SetRules, SpecialsAreSymbolsOtherThanLettersAndDigits) {
    // A space counts as a special, and the second exclamation mark merges with the first, so four
    // symbols remain.
    const auto good = specialsFromText("!@# !");
    ASSERT_TRUE(std::holds_alternative<SymbolSet>(good));
    EXPECT_EQ(std::get<SymbolSet>(good).symbols(), " !#@");
    struct Bad {
        const char* text;
        Kind kind;
        const char* symbol;  // the one that is no special
    };
    // A letter and a control character are refused with the symbol at fault. The third text is one
    // character in three UTF-8 bytes, all outside ASCII, which has a kind of its own and names no
    // symbol.
    const Bad bad[] = {
        {"!a", Kind::NotASpecial, "a"},
        {"!\t", Kind::NotASpecial, "\t"},
        {"\xE2\x84\x96", Kind::SpecialsNotAscii, ""},
        {"", Kind::NoSpecial, ""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        const auto result = specialsFromText(b.text);
        const auto* error = std::get_if<RulesError>(&result);
        EXPECT_NE(error, nullptr) << "taken without an error";
        if (error) {
            EXPECT_EQ(error->kind, b.kind);
            EXPECT_EQ(error->text, b.symbol);
        }
    }
}

}  // namespace
}  // namespace orvik::generation
