// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rules_words.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "generation/recipe/recipe.h"
#include "generation/rules/set_rules.h"
#include "tests/support/filled_grid.h"
#include "tests/support/settings_text.h"

// The words of every refusal of a site's rules and of the options that adjust them: what
// orvik-gen says, the options spelled as its table spells them and the rules quoted.
namespace orvik::cli {
namespace {

using generation::PasswordRules;
using generation::RulesError;
using generation::SetAdjustments;
using generation::SetRules;
using generation::TypedClasses;

// Takes a rule text through both stages, parsing and then building, and hands back the error of
// whichever stage refuses. The tables below can therefore mix the two kinds of refusal without
// saying which stage each comes from. Adjustments and typed classes default to empty, so a row
// that gives neither is judged on its text alone.
std::variant<SetRules, RulesError> fromText(const char* text, SetAdjustments adjustments = {},
                                            const TypedClasses& typed = {}) {
    const auto parsed = generation::parsePasswordRules(text);
    // The parse error has to leave here: the std::get below would throw std::bad_variant_access on
    // a variant that holds RulesError.
    if (const auto* error = std::get_if<RulesError>(&parsed))
        return *error;
    return generation::setRules(std::get<PasswordRules>(parsed), adjustments, typed);
}

// The message of a refusal, or what went wrong instead.
std::string refusal(const std::variant<SetRules, RulesError>& made) {
    // get_if gives null when the rules were accepted. The fixed text returned then matches no
    // expected message, so a row that should have been refused shows up as a readable mismatch
    // instead of a crash.
    const auto* error = std::get_if<RulesError>(&made);
    return error != nullptr ? rulesMessage(*error) : "kept without an error";
}

struct Case {
    const char* text;
    SetAdjustments adjustments;
    // The whole message, compared character for character: any change to the wording, the quotes
    // or the spelling of an option has to be made here too.
    const char* message;
};

// Each row leaves no usable password for its own reason. With the lone symbol «a» and
// max-consecutive: 1, for instance, length 2 could only be "aa", a run of two, so minlength: 2
// cannot be met. The last row has thirteen different one-symbol sets, one past the limit of 12
// that its message quotes.
const Case kErrors[] = {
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

TEST(RulesWords, RulesNoPasswordKeepsAreRefusedNamingTheRule) {
    for (const Case& c : kErrors) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal(fromText(c.text, c.adjustments)), c.message);
    }
}

// A length past either bound is refused with the words of the bound: those of the rule that set
// it, or of the program's own limit where none did.
struct RangeCase {
    const char* text;
    SetAdjustments adjustments;
    // Both bounds are inclusive and are the ones in force after clamping, not the numbers in the
    // text: minlength: 0 with maxlength: 5000 gives 1 and 999. The test asks about the lengths one
    // step outside them.
    int minLength, maxLength;
    // An empty reason means that no rule set this bound, and the test puts in the program's own
    // words. It must be an empty string and not null, since its first character is read to tell.
    const char* minReason;
    const char* maxReason;
};

// Where several rules bear on one bound, the row expects the words of the one that decides it. For
// [a], [b] and [ab], the symbols a and b already satisfy the third set, so the minimum is 2 and
// only the first two are named. With a run limit of 3 and maxlength: 2, the smaller number wins
// and maxlength is quoted.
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

TEST(RulesWords, ALengthPastABoundNamesWhatSetIt) {
    for (const RangeCase& c : kRanges) {
        SCOPED_TRACE(c.text);
        const auto made = fromText(c.text, c.adjustments);
        // ASSERT and not EXPECT, because the std::get below needs accepted rules. A failure ends
        // the whole test, the later rows included, and prints the refusal that came instead.
        ASSERT_TRUE(std::holds_alternative<SetRules>(made)) << refusal(made);
        const SetRules& rules = std::get<SetRules>(made);
        const std::string below = std::to_string(c.minLength - 1);
        const std::string above = std::to_string(c.maxLength + 1);
        // The result is dereferenced at once, so the length passed must lie outside the bounds for
        // an error to be there. For bounds 8 and 16 the two calls ask about 7 and 17.
        EXPECT_EQ(rulesMessage(*generation::lengthError(rules, c.minLength - 1)),
                  "длина " + below +
                      " меньше допустимой: " + (*c.minReason ? c.minReason : "длина не меньше 1"));
        EXPECT_EQ(rulesMessage(*generation::lengthError(rules, c.maxLength + 1)),
                  "длина " + above + " больше допустимой: " +
                      (*c.maxReason ? c.maxReason : "orvik-gen делает пароли не длиннее 999"));
    }
    // The same messages once more as complete literals, not joined from pieces as in the loop, so
    // that the finished sentence can be read and checked as a whole.
    const auto made = fromText("minlength: 8; maxlength: 16");
    const SetRules& rules = std::get<SetRules>(made);
    EXPECT_EQ(rulesMessage(*generation::lengthError(rules, 7)),
              "длина 7 меньше допустимой: для «minlength: 8» нужна длина не меньше 8");
    EXPECT_EQ(rulesMessage(*generation::lengthError(rules, 17)),
              "длина 17 больше допустимой: «maxlength: 16» допускает длину не больше 16");
    EXPECT_EQ(rulesMessage(*generation::lengthError(std::get<SetRules>(fromText("")), 1000)),
              "длина 1000 больше допустимой: orvik-gen делает пароли не длиннее 999");
}

// The classes typed by options of their own, where they contradict a site's rules, are named by
// the option and the rule.
TEST(RulesWords, TypedClassesNameTheOptionAndTheRuleTheyContradict) {
    const struct {
        const char* rules;
        // A row sets just the class it is about; the others keep their defaults. False stands for
        // the --no- form of the option, true for the one that asks for the class.
        TypedClasses typed;
        const char* message;
    } rows[] = {
        {"required: upper",
         {.upper = false},
         "--no-upper не сочетается с «required: upper»: без прописных букв в этом наборе не "
         "остаётся ни одного символа"},
        {"required: digit; allowed: lower",
         {.digits = false},
         "--no-digits не сочетается с «required: digit»: без цифр в этом наборе не остаётся ни "
         "одного символа"},
        {"required: [!#]; allowed: lower",
         {.specials = false},
         "--no-specials не сочетается с «required: [!#]»: без спецсимволов в этом наборе не "
         "остаётся ни одного символа"},
        {"allowed: digit",
         {.digits = false},
         "--no-digits: без цифр правила не допускают ни одного символа"},
        {"allowed: lower", {.upper = true}, "--upper: правила не допускают прописных букв"},
        {"allowed: lower", {.specials = true}, "-s: правила не допускают спецсимволов"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rules);
        // The adjustments stay empty, so a refusal can come only from the rules and the typed
        // class together.
        EXPECT_EQ(refusal(fromText(row.rules, {}, row.typed)), row.message);
    }
}

TEST(RulesWords, SpecialsThatAreNoneAreRefusedNamingTheOption) {
    struct Bad {
        const char* text;
        const char* message;
    };
    // The message quotes the symbol at fault, not the first one: in "!a" the exclamation mark
    // passes and «a» is named. A tab is shown as «?», and the three bytes of a non-ASCII character
    // get a message that quotes nothing.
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
        const auto result = generation::specialsFromText(b.text);
        const auto* error = std::get_if<RulesError>(&result);
        // EXPECT lets the remaining rows run after a failure, which is why the pointer is tested
        // again before it is used.
        EXPECT_NE(error, nullptr) << "taken without an error";
        if (error) {
            EXPECT_EQ(rulesMessage(*error), b.message);
        }
    }
}

// A recipe refused for its rules comes back with the error that words its cause.
TEST(RulesWords, RecipesRefusedForTheirRulesSayWhy) {
    const generation::KeyGrid grid = testing::filledGrid();
    // The saved length equals the one passed to Recipe::of below. Two is under both minimums the
    // cases need: 4 from minlength and 3 from one symbol for each class.
    const settings::Profile saved = testing::profileWith({{"PWDLEN", "2"}});
    const std::pair<generation::SetRequest, std::string> cases[] = {
        {{.rules = "minlength: 4"},
         "длина 2 меньше допустимой: для «minlength: 4» нужна длина не меньше 4"},
        {{.rules = "required: nothing"},
         "«required: nothing»: неизвестный класс «nothing» (известны upper, lower, digit, "
         "special, ascii-printable, unicode и символы в скобках, [...])"},
        {{.specials = "x"},
         "--specials: «x» — не спецсимвол; годятся знаки ASCII, кроме букв и цифр, а также пробел"},
        // The saved length is too short for the profile's three classes.
        {{.requireEach = true},
         "длина 2 меньше допустимой: для «--require-each: строчные буквы», «--require-each: "
         "цифры», «--require-each: спецсимволы» нужна длина не меньше 3"},
    };
    for (const auto& [request, message] : cases) {
        // The message labels the row, since a request may be filled through rules, specials or
        // requireEach and has no one text common to all cases.
        SCOPED_TRACE(message);
        const auto made = generation::Recipe::of(saved, grid, ".", {.length = 2}, request);
        const auto* error = std::get_if<RulesError>(&made);
        EXPECT_NE(error, nullptr) << "made a recipe";
        if (error) {
            EXPECT_EQ(rulesMessage(*error), message);
        }
    }
}

}  // namespace
}  // namespace orvik::cli
