// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/rules_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "generation/random/compact_choices.h"
#include "generation/random/draws.h"
#include "generation/random/random.h"
#include "generation/rules/rules_count.h"
#include "tests/support/keeps_rules.h"
#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
using base::Natural;

namespace {

using Method = RulesBuilder::Method;
using testing::FixedClock;
using testing::keepsRules;

// Parses the text and then turns it into rules. A refusal at either step records a failure and
// hands back default rules, because a helper that returns a value cannot use ASSERT. The calling
// test therefore runs on, and its later failures may only echo this one.
SetRules rulesOf(const std::string& text, SetAdjustments adjustments = {}) {
    const auto parsed = parsePasswordRules(text);
    if (const auto* error = std::get_if<RulesError>(&parsed)) {
        ADD_FAILURE() << text << ": " << error->message;
        return {};
    }
    auto made = setRules(std::get<PasswordRules>(parsed), adjustments);
    if (const auto* error = std::get_if<RulesError>(&made)) {
        ADD_FAILURE() << text << ": " << error->message;
        return {};
    }
    return std::get<SetRules>(made);
}

// A keyed generator, so that every run draws the same passwords.
struct Keyed {
    // Two Keyed objects with the same key and the same calls give the same draws, so a failing
    // case can be run again as it was.
    explicit Keyed(std::uint8_t key) : random(testing::testKey(key)) {}
    SecureRandom random;
    FixedClock clock{43200};
    // Members are built in the order they are declared, so random and clock must stay above draws
    // and choices, which are built from them.
    Draws draws{random, clock};
    CompactChoices choices{random};
};

// Joins the 32-bit limbs from the highest index down, since the lowest limb comes first: limbs {5,
// 1} give 1 << 32 | 5 = 4294967301. No limbs give 0. A count of 2^64 or more would lose its top
// bits here, so use it for small rule sets only.
std::uint64_t smallCount(const Natural& n) {
    std::uint64_t value = 0;
    for (std::size_t i = n.limbs().size(); i-- > 0;)
        value = value << 32 | n.limbs()[i];
    return value;
}

// A rule text and a length, with the way the builder is expected to pick for them by itself.
struct MethodCase {
    const char* text;
    int length;
    Method method;
};

// The odds that a plain random string keeps the rules differ widely here. For [ab] with runs of at
// most 2, about 1 string in 3320 of length 40 does. For ten one-symbol sets at length 10, only the
// 10! = 3628800 orderings do, out of 10^10 strings over those symbols.
const MethodCase kMethods[] = {
    {"required: upper; required: lower; required: digit; allowed: [-!@#$%^&()_+=[\\:;?/><]]", 16,
     Method::Independent},
    {"allowed: [ab]; max-consecutive: 2", 40, Method::Runs},
    {"allowed: ascii-printable; max-consecutive: 1", 999, Method::Runs},
    {"required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
     "required: [g]; required: [h]; required: [i]; required: [j]",
     10, Method::Exact},
};

TEST(RulesBuilder, TakesAQuickWayThatSuitsTheRules) {
    for (const MethodCase& c : kMethods) {
        SCOPED_TRACE(c.text);
        // Without a third argument the builder chooses its way from the rules and the length; the
        // tests below that name a method force it instead.
        const RulesBuilder builder(rulesOf(c.text), c.length);
        EXPECT_EQ(builder.method(), c.method);
    }
}

// Every password of a small rule set comes equally often, whichever way it is drawn, one at a
// time or many at once, each followed by its line's ending, as orvik-gen draws them.
TEST(RulesBuilder, EveryPasswordIsEquallyLikelyInEveryWay) {
    // Small enough to see each password hundreds of times. The first set has 164 passwords: 180
    // strings over abc with no run above 2, less the 16 that hold no a. The second has 228 - 10 -
    // 10 = 208, and the third 256 - 81 - 81 + 16 = 110.
    const std::pair<const char*, int> sets[] = {
        {"allowed: [abc]; required: [a]; max-consecutive: 2", 5},
        {"allowed: [abcd]; required: [ab]; required: [bc]; max-consecutive: 2", 4},
        {"allowed: [abcd]; required: [a]; required: [b]", 4},
    };
    // Three bytes, so a password of length 5 takes a slot of 8 bytes in the batch buffer.
    const std::string ending = "\t1\n";
    std::uint8_t key = 40;
    for (const auto& [text, length] : sets) {
        const SetRules rules = rulesOf(text);
        const auto size = static_cast<std::size_t>(length);
        // The way is forced, so each one is checked even on rules for which the builder would have
        // picked another.
        for (const Method method : {Method::Independent, Method::Runs, Method::Exact}) {
            const RulesBuilder builder(rules, length, method);
            const std::uint64_t cells = smallCount(builder.count());
            // A multiple of 300 is also a multiple of the batch of 100, so the batched loop ends
            // exactly on trials. A batch size that does not divide it would draw more passwords
            // than expectUniform is told of.
            const long long trials = static_cast<long long>(cells) * 300;
            // Batch 0 stands for single calls of build; 100 goes through buildLines.
            for (const std::size_t batch : {std::size_t{0}, std::size_t{100}}) {
                SCOPED_TRACE(std::string(text) + ", way " +
                             std::to_string(static_cast<int>(method)) + ", batch " +
                             std::to_string(batch));
                Keyed keyed(key++);
                std::map<std::string, long long> counts;
                // Sized for exactly one batch of passwords with their endings, which buildLines
                // writes in place. It is empty when batch is 0.
                std::string password, lines(batch * (size + ending.size()), ' ');
                for (long long i = 0; i < trials;) {
                    if (batch == 0) {
                        // build appends to the string, so without this the second password would
                        // follow the first and the size check would fail.
                        password.clear();
                        builder.build(keyed.choices, password);
                        ASSERT_EQ(password.size(), size);
                        ASSERT_TRUE(keepsRules(password, rules)) << password;
                        ++counts[password];
                        ++i;
                        continue;
                    }
                    ASSERT_EQ(builder.buildLines(keyed.choices, lines.data(), batch, ending),
                              lines.size());
                    // Steps one slot at a time, and i moves along with it, so each password in the
                    // batch counts as one trial.
                    for (std::size_t at = 0; at < lines.size(); at += size + ending.size(), ++i) {
                        password = lines.substr(at, size);
                        ASSERT_EQ(lines.substr(at + size, ending.size()), ending);
                        ASSERT_TRUE(keepsRules(password, rules)) << password;
                        ++counts[password];
                    }
                }
                // The map holds only passwords that came up, so the expected number of them is
                // passed separately, from the builder's own count.
                testing::expectUniform(counts, cells, trials);
            }
        }
    }
}

// The window's kind of choices serves the rules as exactly, from the generator's own bits.
TEST(RulesBuilder, TheDescribedChoicesDrawEvenlyToo) {
    const SetRules rules = rulesOf(
        "allowed: [abcd]; required: [ab]; required: [bc]; "
        "max-consecutive: 2");
    std::uint8_t key = 50;
    for (const Method method : {Method::Independent, Method::Exact}) {
        SCOPED_TRACE(static_cast<int>(method));
        const RulesBuilder builder(rules, 4, method);
        const std::uint64_t cells = smallCount(builder.count());
        const long long trials = static_cast<long long>(cells) * 300;
        Keyed keyed(key++);
        // Takes its choices from Draws, where the tests above use CompactChoices straight on the
        // generator.
        DescribedChoices choices(keyed.draws);
        std::map<std::string, long long> counts;
        std::string password;
        for (long long i = 0; i < trials; ++i) {
            password.clear();
            builder.build(choices, password);
            ASSERT_TRUE(keepsRules(password, rules)) << password;
            ++counts[password];
        }
        testing::expectUniform(counts, cells, trials);
    }
}

// The number of passwords falls as the length grows, which keeps the long cases from taking over
// the running time.
struct KeepCase {
    const char* text;
    SetAdjustments adjustments;
    int length;
    int passwords;
};

// Several cases leave no slack. Four separate required sets at length 4 need each place to serve a
// different set, [a], [b] and [c] at length 3 allow only the 6 orderings, and [ab] without repeats
// at length 999 allows just two passwords.
const KeepCase kKeeps[] = {
    {"minlength: 8; maxlength: 20; max-consecutive: 4; required: lower, upper; required: digit; "
     "allowed: [%&_?#=];",
     {},
     8,
     80000},
    {"minlength: 8; maxlength: 20; max-consecutive: 4; required: lower, upper; required: digit; "
     "allowed: [%&_?#=];",
     {},
     20,
     40000},
    {"minlength: 8; maxlength: 16; required: digit; required: upper,lower; allowed: "
     "ascii-printable;",
     {.noLookAlikes = true, .requireEach = false},
     16,
     40000},
    {"required: upper; required: lower; required: digit; required: [-!@]; max-consecutive: 2",
     {},
     4,
     80000},
    {"allowed: lower, upper, digit, [-_]; max-consecutive: 1", {.requireEach = true}, 5, 40000},
    {"required: [a]; required: [b]; required: [c]; allowed: [abc]; max-consecutive: 1",
     {},
     3,
     20000},
    {"required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
     "required: [g]; required: [h]; required: [i]; required: [j]",
     {},
     10,
     20000},
    {"allowed: ascii-printable; required: [a]; required: [b]; required: [c]; required: [d]; "
     "required: [e]; required: [f]; required: [g]; required: [h]; required: [i]; required: [j]; "
     "required: [k]; required: [l]; max-consecutive: 2",
     {},
     20,
     2000},
    {"allowed: [ab]; max-consecutive: 1", {}, 999, 200},
    {"max-consecutive: 1; allowed: ascii-printable; required: [~]", {}, 999, 100},
    {"max-consecutive: 2; required: upper; required: lower; required: digit; required: special",
     {},
     999,
     200},
};

TEST(RulesBuilder, EveryPasswordKeepsItsRules) {
    std::uint8_t key = 60;
    for (const KeepCase& c : kKeeps) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.length));
        const SetRules rules = rulesOf(c.text, c.adjustments);
        EXPECT_FALSE(lengthError(rules, c.length));
        // The line above records the failure; this one skips the case, so no builder is made for a
        // length the rules refuse.
        if (lengthError(rules, c.length))
            continue;
        const RulesBuilder builder(rules, c.length);
        Keyed keyed(key++);
        std::string password;
        // Broken passwords are counted and reported once per case, so a faulty way does not print
        // tens of thousands of failures.
        int broken = 0;
        for (int i = 0; i < c.passwords; ++i) {
            password.clear();
            builder.build(keyed.choices, password);
            broken +=
                password.size() == static_cast<std::size_t>(c.length) && keepsRules(password, rules)
                    ? 0
                    : 1;
        }
        EXPECT_EQ(broken, 0);
    }
}

// With the described draws, as the character-set builder does; orvik-gen's never reseed.
TEST(RulesBuilder, SeedsOnlyWhenNothingHasSeededTheGenerator) {
    SecureRandom secure(testing::testKey(9));
    // Wraps the keyed generator and logs what is asked of it as letters in events. Both kinds of
    // choices below share it, so the log runs on across them.
    testing::RecordingRandom random(secure);
    FixedClock clock(1234);
    Draws draws(random, clock);
    DescribedChoices described(draws);
    CompactChoices compact(random);
    const RulesBuilder builder(rulesOf("required: [a]; required: [b]; allowed: [abc]"), 5,
                               Method::Exact);
    std::string password;
    builder.build(described, password);
    builder.build(described, password);
    // Two builds of 5 symbols, appended to one string.
    EXPECT_EQ(password.size(), 10u);
    EXPECT_EQ(random.events.substr(0, 2), "RB");
    // The search starts at index 1 to pass over the opening R, so it finds a second one if there
    // is any.
    EXPECT_EQ(random.events.find('R', 1), std::string::npos);
    EXPECT_EQ(random.events.find('D'), std::string::npos);
    // These builds run on a generator that has already been used, and the log must still show no
    // further R. They bring the string to 10 + 3 * 5 = 25 symbols.
    for (int i = 0; i < 3; ++i)
        builder.build(compact, password);
    EXPECT_EQ(random.events.find('R', 1), std::string::npos);
    EXPECT_EQ(password.size(), 25u);
}

}  // namespace
}  // namespace orvik::generation
