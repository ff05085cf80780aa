// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/rules_count.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/keeps_rules.h"

namespace orvik::generation {
using base::Natural;
using base::SymbolSet;

namespace {

using testing::keepsRules;

// No adjustments are passed, so the text alone decides the rules. A refused text records a failure
// and gives default rules, and the caller goes on with those.
SetRules rulesOf(const std::string& text) {
    const auto parsed = parsePasswordRules(text);
    if (const auto* error = std::get_if<RulesError>(&parsed)) {
        ADD_FAILURE() << text << ": " << error->message;
        return {};
    }
    auto made = setRules(std::get<PasswordRules>(parsed), {});
    if (const auto* error = std::get_if<RulesError>(&made)) {
        ADD_FAILURE() << text << ": " << error->message;
        return {};
    }
    return std::get<SetRules>(made);
}

// Reads at most the two lowest limbs, so a larger number comes back modulo 2^64 and zero, with no
// limbs to read, as 0. Callers compare it only with values known to fit 64 bits.
std::uint64_t low64(const Natural& n) {
    std::uint64_t value = 0;
    const auto& limbs = n.limbs();
    for (std::size_t i = std::min<std::size_t>(limbs.size(), 2); i-- > 0;)
        value = value << 32 | limbs[i];
    return value;
}

TEST(Natural, AgreesWithMachineArithmeticWhereItFits) {
    // The fixed seed gives the same numbers in every run.
    std::mt19937_64 numbers(2024);
    for (int i = 0; i < 2000; ++i) {
        // Shifting by 0 to 63 bits spreads the values over all sizes, where unshifted ones would
        // nearly all fill two limbs. A shift of 64 would be undefined, hence the remainder.
        const std::uint64_t a = numbers() >> (numbers() % 64);
        const std::uint64_t b = numbers() >> (numbers() % 64);
        // Shifting by 32 to 63 leaves between 1 and 32 bits, so the cast loses nothing.
        const auto factor = static_cast<std::uint32_t>(numbers() >> (32 + numbers() % 32));
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(factor));
        const Natural x(a), y(b);
        EXPECT_EQ(x < y, a < b);
        EXPECT_EQ(x == y, a == b);
        // A natural number cannot go below zero, so the smaller is taken from the larger.
        const auto [small, large] = std::minmax(a, b);
        EXPECT_EQ(low64(Natural(large) - Natural(small)), large - small);
        // The sum and product may pass 64 bits; taking the other part away undoes them.
        EXPECT_EQ(Natural(a) + y - y, x);
        // With both factors below 2^32 the product stays below 2^64, so the machine's product is
        // exact and can serve as the reference. A product of zero has bit width 0, and bitLength
        // must agree.
        if (a <= UINT32_MAX) {
            const std::uint64_t product = a * factor;
            EXPECT_EQ(low64(x * factor), product);
            EXPECT_EQ((x * factor).bitLength(), std::bit_width(product));
        }
    }
}

TEST(Natural, CarriesAndBorrowsAcrossManyDigits) {
    // 640 bits are exactly 20 limbs, so 2^640 is a lone 1 in a 21st limb above 20 zeros. Taking 1
    // away borrows through all of them, and adding it back carries all the way up again.
    const Natural big = Natural::power(2, 640);
    EXPECT_EQ(big.bitLength(), 641);
    const Natural lessOne = big - Natural(1);
    EXPECT_EQ(lessOne.bitLength(), 640);
    // Running to limbs().size() also catches a leading zero limb left behind by the borrow, as it
    // would not equal UINT32_MAX.
    for (std::size_t i = 0; i < lessOne.limbs().size(); ++i)
        EXPECT_EQ(lessOne.limbs()[i], UINT32_MAX);
    EXPECT_EQ(lessOne + Natural(1), big);
    EXPECT_EQ(Natural::power(3, 40) * 3, Natural::power(3, 41));
    EXPECT_EQ(big - big, Natural());
    EXPECT_TRUE((big - big).isZero());
    EXPECT_LT(lessOne, big);
}

TEST(Natural, LogarithmIsExactToADouble) {
    EXPECT_DOUBLE_EQ(Natural(1).log2(), 0.0);
    EXPECT_DOUBLE_EQ(Natural(6).log2(), std::log2(6.0));
    EXPECT_DOUBLE_EQ(Natural::power(2, 5000).log2(), 5000.0);
    // 95^999 is about 2^6563, far past the largest double, so the logarithm cannot be had by
    // converting the number first.
    EXPECT_NEAR(Natural::power(95, 999).log2(), 999 * std::log2(95.0), 1e-9);
    EXPECT_NEAR((Natural::power(2, 300) * 3).log2(), 300 + std::log2(3.0), 1e-12);
    // Zero has no finite logarithm, so a count of no passwords shows up as an infinity.
    EXPECT_TRUE(std::isinf(Natural().log2()));
}

// Every string over the set at each length, checked one by one.
std::uint64_t bruteCount(const SetRules& rules, int length) {
    const std::string symbols = rules.symbols.symbols();
    const auto n = static_cast<std::uint64_t>(symbols.size());
    std::uint64_t total = 1;
    for (int i = 0; i < length; ++i)
        total *= n;
    std::uint64_t count = 0;
    std::string password(static_cast<std::size_t>(length), ' ');
    // Each index is read as a number in base n, lowest digit first, so every string comes up
    // exactly once. With symbols abc and length 3, index 5 gives 5 % 3 = 2, then 1, then 0: "cba".
    // The largest case, 4 symbols at length 7, takes 16384 rounds.
    for (std::uint64_t index = 0; index < total; ++index) {
        std::uint64_t rest = index;
        for (char& c : password) {
            c = symbols[rest % n];
            rest /= n;
        }
        count += keepsRules(password, rules) ? 1 : 0;
    }
    return count;
}

TEST(CountPasswords, AgreesWithBruteForceOnSmallSets) {
    const std::vector<std::string> alphabets = {"a", "ab", "abc", "abcd"};
    // The families cover no set, separate sets, overlapping ones, sets inside others, and the same
    // set twice.
    const std::vector<std::vector<std::string>> families = {
        {},
        {"a"},
        {"a", "b"},
        {"ab", "bc"},
        {"a", "b", "c"},
        {"abc", "a"},
        {"ab", "cd", "ac"},
        {"d", "abcd"},
        {"a", "b", "c", "d"},
        {"b", "b"},
    };
    int cases = 0;
    for (const std::string& alphabet : alphabets) {
        for (const auto& family : families) {
            // A required set adds its symbols to the allowed ones, so a family reaching outside
            // the alphabet would silently test a larger alphabet than the one named.
            if (!std::all_of(family.begin(), family.end(), [&](const std::string& set) {
                    return SymbolSet(alphabet).includes(SymbolSet(set));
                }))
                continue;
            // Run 0 means that no limit is written into the text, as a written max-consecutive of
            // 0 is refused.
            for (int run = 0; run <= 3; ++run) {
                std::string text = "allowed: [" + alphabet + "]";
                for (const std::string& set : family)
                    text += "; required: [" + set + "]";
                if (run > 0)
                    text += "; max-consecutive: " + std::to_string(run);
                const SetRules rules = rulesOf(text);
                for (int length = 1; length <= 7; ++length) {
                    SCOPED_TRACE(text + " at " + std::to_string(length));
                    const std::uint64_t brute = bruteCount(rules, length);
                    // Brute force also settles the empty cases: [a], [b] and [c] at length 2 give
                    // 0, and the count must be zero there too.
                    EXPECT_EQ(countPasswords(rules, length), Natural(brute));
                    // The range holds exactly the lengths that have a password.
                    EXPECT_EQ(brute > 0, !lengthError(rules, length).has_value());
                    ++cases;
                }
            }
        }
    }
    // Guards the filter above. 23 pairs of alphabet and family pass it, and with 4 run settings
    // and 7 lengths that makes 644 cases; a filter that dropped too much would otherwise go
    // unnoticed.
    EXPECT_GT(cases, 500);
}

// The same count by another road: symbol after symbol, keeping for each state (the sets held,
// the last symbol, the length of its run) the number of strings that reach it.
Natural countForward(const SetRules& rules, int length) {
    const std::string symbols = rules.symbols.symbols();
    std::vector<std::uint32_t> holds;
    for (const char c : symbols) {
        // Bit i is set when the symbol belongs to required set i. With [ABC], [Cab] and [b0], C
        // gives 011 and b gives 110 in binary, so one symbol can meet two sets.
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < rules.required.size(); ++i)
            mask |= rules.required[i].symbols.contains(c) ? 1u << i : 0u;
        holds.push_back(mask);
    }
    using State = std::tuple<std::uint32_t, std::size_t, int>;
    // Starts from the strings of one symbol, so the length must be at least 1.
    std::map<State, Natural> now;
    for (std::size_t s = 0; s < symbols.size(); ++s)
        now[{holds[s], s, 1}] += Natural(1);
    for (int position = 1; position < length; ++position) {
        std::map<State, Natural> next;
        for (const auto& [state, count] : now) {
            const auto& [held, last, run] = state;
            for (std::size_t s = 0; s < symbols.size(); ++s) {
                // The run is tracked even when there is no limit, so the states then multiply with
                // the length. This keeps the method simple but suits only moderate lengths.
                const int longer = s == last ? run + 1 : 1;
                if (rules.maxConsecutive > 0 && longer > rules.maxConsecutive)
                    continue;
                // Different strings can arrive at the same state, so their counts add up; a state
                // seen for the first time starts from zero.
                next[{held | holds[s], s, longer}] += count;
            }
        }
        now = std::move(next);
    }
    // One bit for each required set. Without any set the mask is 0, which every state matches, so
    // the whole count is taken.
    const std::uint32_t all = (1u << rules.required.size()) - 1;
    Natural total;
    for (const auto& [state, count] : now) {
        if (std::get<0>(state) == all)
            total += count;
    }
    return total;
}

TEST(CountPasswords, AgreesWithCountingForwardOnLargerSets) {
    const std::pair<const char*, int> cases[] = {
        {"required: [ABCDE]; required: [abcde]; required: [01234]; required: [!@#$%]; "
         "max-consecutive: 2",
         40},
        {"required: [ABC]; required: [Cab]; required: [b0]; allowed: [ABCab012]; max-consecutive: "
         "3",
         50},
        {"required: [a]; required: [b]; allowed: [abcdefgh]", 60},
        {"required: [a]; required: [b]; required: [c]; allowed: [abc]; max-consecutive: 1", 60},
    };
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(text);
        const SetRules rules = rulesOf(text);
        const Natural forward = countForward(rules, length);
        // Makes sure the two methods are compared on numbers longer than one limb. The last case,
        // for example, has 3 * 2^59 - 6 passwords, which is 61 bits.
        EXPECT_GT(forward.bitLength(), 40);
        EXPECT_EQ(countPasswords(rules, length), forward);
    }
}

TEST(RulesStrength, IsTheLogarithmOfTheCountAtEveryLength) {
    // No rules: 95 symbols at each place.
    EXPECT_NEAR(rulesStrength(rulesOf(""), 999), 999 * std::log2(95.0), 1e-9);
    // A run limit as long as the password forbids nothing, so the strength must equal the one
    // without a limit.
    EXPECT_NEAR(rulesStrength(rulesOf("max-consecutive: 999"), 999), 999 * std::log2(95.0), 1e-9);
    // Few passwords: the three symbols in some order.
    const SetRules three = rulesOf("required: [a]; required: [b]; required: [c]");
    EXPECT_DOUBLE_EQ(rulesStrength(three, 3), std::log2(6.0));
    // 3^L - 3 * 2^L + 3 at a length where the terms differ by hundreds of bits.
    const Natural expected = Natural::power(3, 999) - Natural::power(2, 999) * 3 + Natural(3);
    // All strings, less those missing one of the three symbols, plus those missing two, which were
    // taken away twice. At length 3 this gives 27 - 24 + 3 = 6, the orderings above.
    EXPECT_EQ(countPasswords(three, 999), expected);
    // Alternating two symbols: two passwords of each length.
    EXPECT_DOUBLE_EQ(rulesStrength(rulesOf("allowed: [ab]; max-consecutive: 1"), 999), 1.0);
    // A length outside the rules has none.
    EXPECT_TRUE(countPasswords(three, 2).isZero());
}

TEST(CountPasswords, ReachesTheLongestPasswordWithLimitedRuns) {
    const SetRules rules = rulesOf(
        "required: upper; required: lower; required: digit; required: special; max-consecutive: "
        "2");
    // Counts strings under the run limit alone, without the required sets, so it is an upper bound
    // for the count below.
    const Natural all = countRuns(95, 2, 999);
    const Natural kept = countPasswords(rules, 999);
    // Nearly every string without long runs holds all four classes at this length.
    EXPECT_LT(kept, all);
    EXPECT_NEAR(kept.log2(), all.log2(), 1e-6);
    // Strings with no repeat at all number 95 * 94^998, already above 94^999, and the run limit
    // rules out some of the 95^999 strings. The logarithm must therefore fall between these two.
    EXPECT_GT(all.log2(), 999 * std::log2(94.0));
    EXPECT_LT(all.log2(), 999 * std::log2(95.0));
}

}  // namespace
}  // namespace orvik::generation
