// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/password_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvik::generation {
using base::kPrintableSymbols;
using base::SymbolSet;

namespace {

// Holds parsePasswordRules to two tables of rule texts, one with the rules expected and one with
// the exact error message. The parser folds repeated lines into the strictest numbers and a union
// of the allowed classes, but keeps a separate set for each required line and the wording of the
// lines that count. Symbol sets are compared as the text SymbolSet returns, so the order in which
// a row writes its symbols does not matter.
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kLower = "abcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "0123456789";
const std::string kPrintable = kPrintableSymbols.symbols();

// Sets are written as their symbols, in any order.
std::string sorted(const std::string& symbols) {
    return SymbolSet(symbols).symbols();
}

struct ParseCase {
    const char* text;
    int minLength;
    // Empty means that no such rule was read; a missing minlength shows as 0 instead, the same as
    // "minlength: 0".
    std::optional<int> maxLength;
    std::optional<int> maxConsecutive;
    // One entry per required line, so "Upper , Digit" is a single set holding both classes.
    std::vector<std::string> required;
    // The symbols of allowed and required lines together, or the printable ones when neither kind
    // of line is present.
    std::string allowed;
};

// In brackets, a "]" directly followed by another "]" is a symbol and the second one closes: [a]]
// holds a and ]. A ";" or "," inside brackets does not end the rule or the class. A number too
// large to keep is held at kLargestRuleNumber, not refused. An empty allowed set is accepted,
// unlike an empty required one in kErrors.
const ParseCase kParses[] = {
    {"", 0, {}, {}, {}, kPrintable},
    {"minlength: 8; maxlength: 16;", 8, 16, {}, {}, kPrintable},
    // The greatest minlength, the least maxlength and max-consecutive hold.
    {"minlength: 8; minlength: 12; maxlength: 20; maxlength: 16; max-consecutive: 3; "
     "max-consecutive: 2",
     12,
     16,
     2,
     {},
     kPrintable},
    {"required: upper; required: lower; required: digit; allowed: [-().&@?'#,/\"+];",
     0,
     {},
     {},
     {kUpper, kLower, kDigits},
     kUpper + kLower + kDigits + "-().&@?'#,/\"+"},
    // Names in any case, blanks around everything; one required line of two classes.
    {" REQUIRED : Upper , Digit ;Allowed:LOWER ",
     0,
     {},
     {},
     {kUpper + kDigits},
     kUpper + kDigits + kLower},
    {"\tminlength\t:\t6\n;\nmax-consecutive : 2", 6, {}, 2, {}, kPrintable},
    {"max-consecutive: 2;;; minlength: 4 ;", 4, {}, 2, {}, kPrintable},
    {"minlength: 99999999999999", kLargestRuleNumber, {}, {}, {}, kPrintable},
    {"minlength: 0", 0, {}, {}, {}, kPrintable},
    // Brackets: "-" first, "]" last, separators inside, "[" as a symbol, the blank.
    {"allowed: [-]", 0, {}, {}, {}, "-"},
    {"allowed: []]", 0, {}, {}, {}, "]"},
    {"allowed: [-]]", 0, {}, {}, {}, "-]"},
    {"allowed: [-ab]]", 0, {}, {}, {}, "-ab]"},
    {"allowed: [;,:]; minlength: 3", 3, {}, {}, {}, ";,:"},
    {"required: [a[b]", 0, {}, {}, {"[ab"}, "[ab"},
    {"allowed: [ ]", 0, {}, {}, {}, " "},
    {"allowed: [A]; allowed: [b]", 0, {}, {}, {}, "Ab"},
    {"allowed: [a]]; required: [b]", 0, {}, {}, {"b"}, "a]b"},
    // Symbols outside printable ASCII are dropped, and letters keep their case.
    {"allowed: [a\xC3\xA9\tB\x7F]", 0, {}, {}, {}, "aB"},
    {"allowed: []", 0, {}, {}, {}, ""},
    {"required: special",
     0,
     {},
     {},
     {" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
     " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
    {"allowed: unicode", 0, {}, {}, {}, kPrintable},
    {"allowed: ascii-printable; required: digit, [-!]", 0, {}, {}, {kDigits + "-!"}, kPrintable},
    // A real site's rules.
    {"minlength: 8; maxlength: 20; max-consecutive: 4; required: lower, upper; required: digit; "
     "allowed: [%&_?#=];",
     8,
     20,
     4,
     {kLower + kUpper, kDigits},
     kLower + kUpper + kDigits + "%&_?#="},
};

TEST(PasswordRules, ReadsWhatTheRulesSay) {
    for (const ParseCase& c : kParses) {
        SCOPED_TRACE(c.text);
        const auto parsed = parsePasswordRules(c.text);
        // A refused text is reported with the parser's own message and skipped, since std::get
        // would throw on it below.
        if (const auto* error = std::get_if<RulesError>(&parsed)) {
            ADD_FAILURE() << "refused: " << error->message;
            continue;
        }
        const auto& rules = std::get<PasswordRules>(parsed);
        EXPECT_EQ(rules.minLength, c.minLength);
        EXPECT_EQ(rules.maxLength, c.maxLength);
        EXPECT_EQ(rules.maxConsecutive, c.maxConsecutive);
        std::vector<std::string> required;
        for (const Requirement& r : rules.required)
            required.push_back(r.symbols.symbols());
        std::vector<std::string> expected;
        for (const std::string& r : c.required)
            expected.push_back(sorted(r));
        // Compared in order: the requirements must come as their lines are written.
        EXPECT_EQ(required, expected);
        EXPECT_EQ(rules.allowed.symbols(), sorted(c.allowed));
    }
}

// When a rule is repeated, the wording belongs to the line whose number won, here 12 over 8.
// Blanks around a rule are gone, but those inside it stay, as in "Minlength :12" and the two after
// the comma.
TEST(PasswordRules, KeepsTheWordingOfTheRulesThatHold) {
    const auto parsed = parsePasswordRules(
        "minlength: 8; Minlength :12 ; maxlength: 16; max-consecutive: 3; required: upper,  "
        "[-a]; allowed: lower, [!]");
    ASSERT_TRUE(std::holds_alternative<PasswordRules>(parsed));
    const auto& rules = std::get<PasswordRules>(parsed);
    EXPECT_EQ(rules.minLengthRule, "Minlength :12");
    EXPECT_EQ(rules.maxLengthRule, "maxlength: 16");
    EXPECT_EQ(rules.maxConsecutiveRule, "max-consecutive: 3");
    ASSERT_EQ(rules.required.size(), 1u);
    EXPECT_EQ(rules.required[0].rule, "required: upper,  [-a]");
    // Every class on its own, for --require-each.
    std::vector<std::string> classes;
    // Unlike an entry of required, which carries its whole line, an entry of classes carries the
    // class's own words. Classes of required and allowed lines stand in a single list, in the
    // order of the text.
    for (const Requirement& r : rules.classes)
        classes.push_back(r.rule + " " + r.symbols.symbols());
    EXPECT_EQ(classes,
              (std::vector<std::string>{"upper " + kUpper, "[-a] -a", "lower " + kLower, "[!] !"}));
}

// The second argument replaces the default set behind the name special; the bracketed ~ is outside
// it and is still allowed.
TEST(PasswordRules, SpecialStandsForTheSetGiven) {
    const auto parsed = parsePasswordRules("required: special; allowed: [~]", SymbolSet("!@"));
    ASSERT_TRUE(std::holds_alternative<PasswordRules>(parsed));
    const auto& rules = std::get<PasswordRules>(parsed);
    EXPECT_EQ(rules.required.at(0).symbols.symbols(), "!@");
    EXPECT_EQ(rules.allowed.symbols(), "!@~");
}

struct ErrorCase {
    const char* text;
    const char* message;  // the whole message
};

// A message quotes the one rule that failed, trimmed and without its neighbours: of three rules
// just «Foo: 3» appears, and the unknown name is given in lower case. The third "]" in [a]]] is
// text after a closed class, and [ab-] fails because its "-" does not come first. The two-byte
// letter in the second empty required set is dropped as not printable ASCII, yet the quotation
// shows it as written.
const ErrorCase kErrors[] = {
    {"minlen: 8",
     "«minlen: 8»: неизвестное свойство «minlen» (известны minlength, maxlength, "
     "max-consecutive, required, allowed)"},
    {"minlength: 8; Foo: 3; maxlength: 9",
     "«Foo: 3»: неизвестное свойство «foo» (известны minlength, maxlength, max-consecutive, "
     "required, allowed)"},
    {": 5", "«: 5»: нет имени свойства"},
    {"minlength 8", "«minlength 8»: после имени свойства нужно двоеточие"},
    {"minlength", "«minlength»: после имени свойства нужно двоеточие"},
    {"minlength: eight", "«minlength: eight»: нужно целое неотрицательное число"},
    {"minlength: -1", "«minlength: -1»: нужно целое неотрицательное число"},
    {"maxlength: 1.5", "«maxlength: 1.5»: нужно целое неотрицательное число"},
    {"max-consecutive:", "«max-consecutive:»: нужно целое неотрицательное число"},
    {"minlength: 8 9", "«minlength: 8 9»: после числа нужна «;»"},
    {"required: uper",
     "«required: uper»: неизвестный класс «uper» (известны upper, lower, digit, special, "
     "ascii-printable, unicode и символы в скобках, [...])"},
    {"required: digits",
     "«required: digits»: неизвестный класс «digits» (известны upper, lower, digit, special, "
     "ascii-printable, unicode и символы в скобках, [...])"},
    {"required:", "«required:»: не назван ни один класс"},
    {"allowed: ;", "«allowed:»: не назван ни один класс"},
    {"required: upper,,digit", "«required: upper,,digit»: пустое место в списке классов"},
    {"required: upper,", "«required: upper,»: пустое место после запятой"},
    {"allowed: upper lower", "«allowed: upper lower»: после класса нужна запятая или «;»"},
    {"allowed: [abc", "«allowed: [abc»: скобка «[» не закрыта"},
    {"allowed: [a-z]",
     "«allowed: [a-z]»: «-» в скобках допустим только первым (диапазонов в правилах нет)"},
    {"allowed: [ab-]",
     "«allowed: [ab-]»: «-» в скобках допустим только первым (диапазонов в правилах нет)"},
    {"allowed: [ab]c", "«allowed: [ab]c»: после класса нужна запятая или «;»"},
    {"allowed: [a]]]", "«allowed: [a]]]»: после класса нужна запятая или «;»"},
    {"allowed: []-]", "«allowed: []-]»: после класса нужна запятая или «;»"},
    {"required: []", "«required: []»: в обязательном наборе нет ни одного символа"},
    {"required: [\xC3\xA9]", "«required: [\xC3\xA9]»: в обязательном наборе нет ни одного символа"},
    // What could drive a terminal is shown as "?".
    {"fo\x1b[31mo: 1",
     "«fo?[31mo: 1»: неизвестное свойство «fo?[31mo» (известны minlength, "
     "maxlength, max-consecutive, required, allowed)"},
};

TEST(PasswordRules, RefusesWhatItCannotReadNamingTheRule) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.text);
        const auto parsed = parsePasswordRules(c.text);
        const auto* error = std::get_if<RulesError>(&parsed);
        EXPECT_NE(error, nullptr) << "read without an error";
        if (error) {
            // The whole text is compared, so a change of wording, even in the list of known names,
            // has to be made in the table too.
            EXPECT_EQ(error->message, c.message);
        }
    }
}

}  // namespace
}  // namespace orvik::generation
