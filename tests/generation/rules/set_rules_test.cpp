// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/set_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvik::generation {
using base::SymbolSet;

namespace {

const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kLower = "abcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "0123456789";

std::variant<SetRules, RulesError> fromText(const char* text, SetRequest adjustments = {}) {
    const auto parsed = parsePasswordRules(text);
    if (const auto* error = std::get_if<RulesError>(&parsed))
        return *error;
    return setRules(std::get<PasswordRules>(parsed), adjustments);
}

SetRules rulesOf(const char* text, SetRequest adjustments = {}) {
    auto result = fromText(text, adjustments);
    if (auto* error = std::get_if<RulesError>(&result)) {
        ADD_FAILURE() << text << ": " << error->message;
        return {};
    }
    return std::get<SetRules>(result);
}

std::vector<std::string> setsOf(const std::vector<SymbolSet>& sets) {
    std::vector<std::string> out;
    for (const SymbolSet& s : sets)
        out.push_back(s.symbols());
    return out;
}

std::string sorted(const std::string& symbols) {
    return SymbolSet(symbols).symbols();
}

struct RangeCase {
    const char* text;
    SetRequest adjustments;
    int minLength, maxLength;
    const char* minReason;
    const char* maxReason;
};

const RangeCase kRanges[] = {
    {"", {}, 1, 999, "", ""},
    {"minlength: 8; maxlength: 16",
     {},
     8,
     16,
     "для «minlength: 8» нужна длина не меньше 8",
     "«maxlength: 16» допускает длину не больше 16"},
    {"minlength: 0; maxlength: 5000", {}, 1, 999, "", ""},
    // Three required sets need three symbols, more than the minlength.
    {"minlength: 2; required: upper; required: lower; required: digit",
     {},
     3,
     999,
     "для «required: upper», «required: lower», «required: digit» нужна длина не меньше 3",
     ""},
    // One symbol can hold two required sets.
    {"required: [ab]; required: [bc]", {}, 1, 999, "", ""},
    {"required: [a]; required: [b]; required: [ab]",
     {},
     2,
     999,
     "для «required: [a]», «required: [b]» нужна длина не меньше 2",
     ""},
    // A lone symbol repeats, so its run limit is the longest password.
    {"allowed: [a]; max-consecutive: 3",
     {},
     1,
     3,
     "",
     "«max-consecutive: 3» при единственном символе в наборе допускает длину не больше 3"},
    {"allowed: [a]; max-consecutive: 3; maxlength: 2",
     {},
     1,
     2,
     "",
     "«maxlength: 2» допускает длину не больше 2"},
    {"allowed: upper, digit",
     {.noLookAlikes = false, .requireEach = true},
     2,
     999,
     "для «--require-each: upper», «--require-each: digit» нужна длина не меньше 2",
     ""},
};

TEST(SetRules, TheLengthsAreThoseSomePasswordKeeps) {
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.text);
        const SetRules rules = rulesOf(c.text, c.adjustments);
        EXPECT_EQ(rules.minLength, c.minLength);
        EXPECT_EQ(rules.maxLength, c.maxLength);
        EXPECT_EQ(rules.minLengthReason, c.minReason);
        EXPECT_EQ(rules.maxLengthReason, c.maxReason);
    }
}

TEST(SetRules, RequiredSetsImpliedByOthersDoNotCount) {
    const SetRules rules = rulesOf(
        "required: digit; required: [12]; required: digit, upper; required: [21]; required: "
        "ascii-printable; required: [1x]");
    EXPECT_EQ(setsOf(essentialSets(rules)), (std::vector<std::string>{"12", "1x"}));
}

TEST(SetRules, LookAlikesLeaveEverySet) {
    const SetRules rules =
        rulesOf("required: digit; required: upper, [|]; allowed: lower", {.noLookAlikes = true});
    EXPECT_EQ(rules.symbols.symbols(),
              sorted("23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz"));
    ASSERT_EQ(rules.required.size(), 2u);
    EXPECT_EQ(rules.required[0].symbols.symbols(), "23456789");
    EXPECT_EQ(rules.required[1].symbols.symbols(), sorted("ABCDEFGHJKLMNPQRSTUVWXYZ"));
}

TEST(SetRules, RequireEachMakesEveryNamedClassRequired) {
    const SetRules rules =
        rulesOf("allowed: upper, [-!]; required: digit, lower", {.requireEach = true});
    EXPECT_EQ(setsOf(essentialSets(rules)),
              (std::vector<std::string>{kUpper, "!-", "0123456789", kLower}));
    EXPECT_EQ(rules.minLength, 4);
}

TEST(SetRules, TheCharacterSetsOptionsMakeTheSameRules) {
    const SymbolSet specials("!@");
    const auto made = setRules(CharsetOptions{.digits = true, .special = true, .upper = true},
                               specials, {.requireEach = true});
    ASSERT_TRUE(std::holds_alternative<SetRules>(made));
    const auto& rules = std::get<SetRules>(made);
    EXPECT_EQ(rules.symbols.symbols(), sorted(kLower + kDigits + "!@" + kUpper));
    std::vector<std::string> named;
    for (const Requirement& r : rules.required)
        named.push_back(r.rule);
    EXPECT_EQ(named, (std::vector<std::string>{
                         "--require-each: строчные буквы", "--require-each: цифры",
                         "--require-each: спецсимволы", "--require-each: прописные буквы"}));
    EXPECT_EQ(rules.minLength, 4);
    EXPECT_EQ(rules.maxConsecutive, 0);

    const auto lowerOnly = setRules(CharsetOptions{}, specials, {.noLookAlikes = true});
    ASSERT_TRUE(std::holds_alternative<SetRules>(lowerOnly));
    EXPECT_EQ(std::get<SetRules>(lowerOnly).symbols.symbols(), "abcdefghijkmnpqrstuvwxyz");
    EXPECT_TRUE(std::get<SetRules>(lowerOnly).required.empty());
}

struct ErrorCase {
    const char* text;
    SetRequest adjustments;
    const char* message;
};

const ErrorCase kErrors[] = {
    {"minlength: 20; maxlength: 10;",
     {},
     "правилам не отвечает ни один пароль: для «minlength: 20» нужна длина не меньше 20, а "
     "«maxlength: 10» допускает длину не больше 10"},
    {"required: upper; required: lower; required: digit; maxlength: 2",
     {},
     "правилам не отвечает ни один пароль: для «required: upper», «required: lower», "
     "«required: digit» нужна длина не меньше 3, а «maxlength: 2» допускает длину не больше 2"},
    {"maxlength: 0",
     {},
     "правилам не отвечает ни один пароль: длина не меньше 1, а «maxlength: 0» допускает длину "
     "не больше 0"},
    {"minlength: 1000",
     {},
     "правилам не отвечает ни один пароль: для «minlength: 1000» нужна длина не меньше 1000, а "
     "orvik-gen делает пароли не длиннее 999"},
    {"max-consecutive: 0",
     {},
     "«max-consecutive: 0»: так не бывает ни в одном пароле, каждый символ — уже серия из одного"},
    {"allowed: [a]; required: [a]; max-consecutive: 1; minlength: 2",
     {},
     "правилам не отвечает ни один пароль: для «minlength: 2» нужна длина не меньше 2, а "
     "«max-consecutive: 1» при единственном символе в наборе допускает длину не больше 1"},
    {"allowed: []", {}, "правила не допускают ни одного символа"},
    {"required: [0O]; allowed: lower",
     {.noLookAlikes = true},
     "--no-look-alikes: в наборе «required: [0O]» не осталось ни одного символа"},
    {"allowed: [0Oo1lI|]",
     {.noLookAlikes = true},
     "--no-look-alikes: в наборе пароля не осталось ни одного символа"},
    {"required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
     "required: [g]; required: [h]; required: [i]; required: [j]; required: [k]; required: [l]; "
     "required: [m]",
     {},
     "слишком много разных обязательных наборов: 13 (можно не больше 12)"},
};

TEST(SetRules, RulesNoPasswordKeepsAreRefusedNamingTheRule) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.text);
        const auto result = fromText(c.text, c.adjustments);
        const auto* error = std::get_if<RulesError>(&result);
        EXPECT_NE(error, nullptr) << "kept without an error";
        if (error) {
            EXPECT_EQ(error->message, c.message);
        }
    }
}

// The classes the command line names by options of their own narrow a site's rules where they
// can, and where they contradict them the error names the option and the rule.
TEST(SetRules, TypedClassesNarrowTheRulesOrNameTheRuleTheyContradict) {
    const auto narrowed = [](const char* text, const Overrides& typed) {
        const auto parsed = parsePasswordRules(text);
        return setRules(std::get<PasswordRules>(parsed), {}, typed);
    };
    const struct {
        const char* rules;
        Overrides typed;
        std::string symbols;                // when kept
        std::vector<std::string> required;  // when kept
        const char* message;                // when refused
    } rows[] = {
        {"allowed: upper, lower, digit", {.upper = false}, kLower + kDigits, {}, nullptr},
        {"required: [aB0]; allowed: upper, lower",
         {.upper = false, .digits = false},
         kLower,
         {"a"},
         nullptr},
        {"required: upper, digit", {.digits = false}, kUpper, {kUpper}, nullptr},
        {"allowed: ascii-printable", {.specials = false}, kUpper + kLower + kDigits, {}, nullptr},
        // Asked for, a class the rules allow changes nothing.
        {"allowed: lower, digit", {.digits = true}, kLower + kDigits, {}, nullptr},
        {"required: upper",
         {.upper = false},
         "",
         {},
         "--no-upper не сочетается с «required: upper»: без прописных букв в этом наборе не "
         "остаётся ни одного символа"},
        {"required: digit; allowed: lower",
         {.digits = false},
         "",
         {},
         "--no-digits не сочетается с «required: digit»: без цифр в этом наборе не остаётся ни "
         "одного символа"},
        {"required: [!#]; allowed: lower",
         {.specials = false},
         "",
         {},
         "--no-specials не сочетается с «required: [!#]»: без спецсимволов в этом наборе не "
         "остаётся ни одного символа"},
        {"allowed: digit",
         {.digits = false},
         "",
         {},
         "--no-digits: без цифр правила не допускают ни одного символа"},
        {"allowed: lower", {.upper = true}, "", {}, "--upper: правила не допускают прописных букв"},
        {"allowed: lower", {.specials = true}, "", {}, "-s: правила не допускают спецсимволов"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rules);
        const auto made = narrowed(row.rules, row.typed);
        if (row.message != nullptr) {
            const auto* error = std::get_if<RulesError>(&made);
            ASSERT_NE(error, nullptr) << "kept without an error";
            EXPECT_EQ(error->message, row.message);
            continue;
        }
        const auto* rules = std::get_if<SetRules>(&made);
        ASSERT_NE(rules, nullptr) << std::get<RulesError>(made).message;
        EXPECT_EQ(rules->symbols.symbols(), sorted(row.symbols));
        std::vector<std::string> required;
        for (const Requirement& r : rules->required)
            required.push_back(r.symbols.symbols());
        std::vector<std::string> expected;
        for (const std::string& r : row.required)
            expected.push_back(sorted(r));
        EXPECT_EQ(required, expected);
    }
}

TEST(SetRules, ALengthOutsideTheRangeNamesTheBound) {
    const SetRules rules = rulesOf("minlength: 8; maxlength: 16");
    EXPECT_FALSE(lengthError(rules, 8));
    EXPECT_FALSE(lengthError(rules, 16));
    EXPECT_EQ(lengthError(rules, 7)->message,
              "длина 7 меньше допустимой: для «minlength: 8» нужна длина не меньше 8");
    EXPECT_EQ(lengthError(rules, 17)->message,
              "длина 17 больше допустимой: «maxlength: 16» допускает длину не больше 16");
    EXPECT_EQ(lengthError(rulesOf(""), 1000)->message,
              "длина 1000 больше допустимой: orvik-gen делает пароли не длиннее 999");
}

TEST(SetRules, WithoutALengthTwentyIsClampedIntoTheRange) {
    EXPECT_EQ(defaultLength(rulesOf("")), 20);
    EXPECT_EQ(defaultLength(rulesOf("minlength: 8; maxlength: 16")), 16);
    EXPECT_EQ(defaultLength(rulesOf("minlength: 24")), 24);
}

TEST(SetRules, SpecialsAreSymbolsOtherThanLettersAndDigits) {
    const auto good = specialsFromText("!@# !");
    ASSERT_TRUE(std::holds_alternative<SymbolSet>(good));
    EXPECT_EQ(std::get<SymbolSet>(good).symbols(), " !#@");
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"!a",
         "--specials: «a» — не спецсимвол; годятся знаки ASCII, кроме букв и цифр, а также пробел"},
        {"!\t",
         "--specials: «?» — не спецсимвол; годятся знаки ASCII, кроме букв и цифр, а также пробел"},
        {"\xE2\x84\x96",
         "--specials: годятся только знаки ASCII, кроме букв и цифр, а также пробел"},
        {"", "--specials: нужен хотя бы один символ"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        const auto result = specialsFromText(b.text);
        const auto* error = std::get_if<RulesError>(&result);
        EXPECT_NE(error, nullptr) << "taken without an error";
        if (error) {
            EXPECT_EQ(error->message, b.message);
        }
    }
}

}  // namespace
}  // namespace orvik::generation
