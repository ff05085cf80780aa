// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/guesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/random/compact_choices.h"
#include "generation/random/random.h"
#include "generation/strength/strength.h"
#include "tests/support/filled_grid.h"
#include "tests/support/scripted_choices.h"

namespace orvik::generation {
using base::Natural;

namespace {

using testing::filledGrid;
__extension__ using Wide = unsigned __int128;

// Passwords by probability, the likeliest first: numerator -> how many, over `whole`.
struct Exact {
    std::map<Wide, Wide, std::greater<>> classes;
    Wide whole = 1;
};

Exact classesOf(const testing::AllPasswords& all) {
    Exact out;
    out.whole = all.whole;
    for (const auto& [password, parts] : all.parts)
        ++out.classes[parts];
    return out;
}

// Independent parts put together: every pair of passwords, one from each.
Exact productOf(const Exact& a, const Exact& b) {
    Exact out;
    out.whole = a.whole * b.whole;
    for (const auto& [u, c] : a.classes) {
        for (const auto& [v, d] : b.classes)
            out.classes[u * v] += c * d;
    }
    return out;
}

// The figures summed straight from their definitions over the sorted passwords: a run of c
// equally likely ones after S others takes ranks S + 1 to S + c.
Guesses figuresOf(const Exact& e) {
    long double expected = 0;
    Wide before = 0, mass = 0;  // passwords and parts before the class
    std::optional<Wide> tenth;
    for (const auto& [u, c] : e.classes) {
        const long double ranks = static_cast<long double>(c) * static_cast<long double>(before) +
                                  static_cast<long double>(c) * static_cast<long double>(c + 1) / 2;
        expected += ranks * static_cast<long double>(u) / static_cast<long double>(e.whole);
        // The least j with 10 * (mass + j * u) >= whole.
        if (!tenth && 10 * (mass + c * u) >= e.whole) {
            const Wide need = e.whole > 10 * mass ? e.whole - 10 * mass : 0;
            tenth = before + (need + 10 * u - 1) / (10 * u);
        }
        before += c;
        mass += c * u;
    }
    const double most = static_cast<double>(e.classes.begin()->first);
    const auto log2Expected = static_cast<double>(std::log2(expected));
    const double log2Tenth = std::log2(static_cast<double>(*tenth));
    return {std::log2(static_cast<double>(e.whole)) - std::log2(most), log2Expected, log2Expected,
            log2Tenth, log2Tenth};
}

// Every password of the settings: the groups' and the tail's, each enumerated through the real
// builder, and multiplied out.
Exact everyPassword(const NeighbourhoodSettings& s, bool upper) {
    const KeyGrid grid = filledGrid();
    const auto [groups, size, tail] = s.shape();
    Exact all = classesOf(
        testing::allPasswords(grid, {static_cast<std::int16_t>(tail), s.radius, 0}, false));
    const Exact group = classesOf(testing::allPasswords(
        grid, {static_cast<std::int16_t>(s.group), s.radius, s.group}, upper));
    for (int g = 0; g < groups; ++g)
        all = productOf(all, group);
    return all;
}

// The figures as the recipe asks for them, from the build's entropy.
Guesses guessesOf(const NeighbourhoodSettings& s, bool upper, const GuessWork& work = {}) {
    const KeyGrid grid = filledGrid();
    return neighbourhoodGuesses(grid, s, upper, neighbourhoodStrength(grid, s, upper).bits, work);
}

std::string named(const NeighbourhoodSettings& s, bool upper) {
    return "L=" + std::to_string(s.length) + " R=" + std::to_string(s.radius) +
           " G=" + std::to_string(s.group) + (upper ? " upper" : "");
}

// The brute force of a case, worked out once for all the tests that need it.
const Guesses& truthOf(const NeighbourhoodSettings& s, bool upper) {
    static std::map<std::string, Guesses> known;
    const std::string name = named(s, upper);
    auto found = known.find(name);
    if (found == known.end())
        found = known.emplace(name, figuresOf(everyPassword(s, upper))).first;
    return found->second;
}

// The bounds hold the truth between them, the min-entropy exact.
void expectAround(const Guesses& figure, const Guesses& truth) {
    EXPECT_NEAR(figure.minEntropy, truth.minEntropy, 1e-9);
    EXPECT_LE(figure.log2Expected, truth.log2Expected + 1e-12);
    EXPECT_GE(figure.log2ExpectedUpper, truth.log2Expected - 1e-12);
    EXPECT_LE(figure.log2Tenth, truth.log2Tenth + 1e-12);
    EXPECT_GE(figure.log2TenthUpper, truth.log2Tenth - 1e-12);
}

// And meet within 0.01 bit.
void expectWithin(const Guesses& figure, const Guesses& truth) {
    expectAround(figure, truth);
    EXPECT_LE(figure.log2ExpectedUpper - figure.log2Expected, 0.01);
    EXPECT_LE(figure.log2TenthUpper - figure.log2Tenth, 0.01);
}

struct Case {
    NeighbourhoodSettings settings;  // length, radius, group
    bool upper;
};

// Lengths up to 6 at radius 0, 1 and 2, with and without uppercase; groups of one to six, a
// tail or none, and the whole password one tail.
const Case kSmall[] = {
    {{6, 0, 1}, false}, {{6, 0, 1}, true},   {{6, 1, 1}, false}, {{6, 1, 1}, true},
    {{6, 2, 1}, false}, {{6, 2, 1}, true},   {{6, 1, 2}, true},  {{6, 2, 2}, false},
    {{6, 0, 3}, true},  {{6, 1, 3}, false},  {{6, 1, 3}, true},  {{6, 2, 3}, false},
    {{6, 2, 3}, true},  {{5, 2, 2}, true},   {{6, 1, 4}, false}, {{5, 1, 5}, false},
    {{4, 0, 4}, false}, {{4, 2, 4}, false},  {{3, 1, 0}, false}, {{1, 1, 1}, false},
    {{1, 0, 1}, false}, {{3, 255, 3}, true},
};

TEST(NeighbourhoodGuesses, AgreeWithEveryPasswordTheBuilderCanMake) {
    for (const Case& c : kSmall) {
        SCOPED_TRACE(named(c.settings, c.upper));
        const Guesses& truth = truthOf(c.settings, c.upper);
        expectWithin(guessesOf(c.settings, c.upper), truth);
    }
}

// The parts are independent: the whole password enumerated at once gives the same classes.
TEST(NeighbourhoodGuesses, TheBruteForceOfPartsIsTheWholeBuilder) {
    for (const Case& c : {Case{{3, 1, 2}, false}, Case{{2, 2, 1}, true}}) {
        SCOPED_TRACE(named(c.settings, c.upper));
        const Exact whole = classesOf(testing::allPasswords(filledGrid(), c.settings, c.upper));
        const Exact parts = everyPassword(c.settings, c.upper);
        EXPECT_EQ(static_cast<double>(whole.whole), static_cast<double>(parts.whole));
        // The same counts at the same probabilities, once both are over one denominator.
        std::map<long double, long double> a, b;
        for (const auto& [u, n] : whole.classes)
            a[static_cast<long double>(u) / static_cast<long double>(whole.whole)] += n;
        for (const auto& [u, n] : parts.classes)
            b[static_cast<long double>(u) / static_cast<long double>(parts.whole)] += n;
        EXPECT_EQ(a, b);
    }
}

// As a careful user worked them out from the generator's weights.
TEST(NeighbourhoodGuesses, KnownFigures) {
    struct Known {
        Case c;
        double minEntropy, log2Expected, log2Tenth;
    };
    const Known known[] = {
        {{{3, 1, 3}, false}, 9.45, 11.16, -1},
        {{{5, 2, 5}, true}, 11.47, 19.44, -1},
        {{{6, 1, 3}, false}, 18.91, 23.64, 19.2},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(named(k.c.settings, k.c.upper));
        const Guesses figure = guessesOf(k.c.settings, k.c.upper);
        EXPECT_LE(figure.log2ExpectedUpper - figure.log2Expected, 0.01);
        EXPECT_NEAR(figure.minEntropy, k.minEntropy, 0.005);
        EXPECT_NEAR(figure.log2Expected, k.log2Expected, 0.01);
        if (k.log2Tenth > 0) {
            EXPECT_NEAR(figure.log2Tenth, k.log2Tenth, 0.05);
        }
    }
}

// With less work allowed the figures become bounds, and still hold the truth between them.
TEST(NeighbourhoodGuesses, BoundsStayBelowTheTruth) {
    const GuessWork less[] = {{1, 4e6}, {1 << 21, 2000}, {1 << 21, 50}};
    for (const Case& c : kSmall) {
        SCOPED_TRACE(named(c.settings, c.upper));
        const Guesses& truth = truthOf(c.settings, c.upper);
        for (const GuessWork& work : less) {
            SCOPED_TRACE(work.products);
            expectAround(guessesOf(c.settings, c.upper, work), truth);
        }
    }
}

// At the longest length the figures are bounds, finite, and below an exact figure: radius 0 and
// groups of one make each symbol one of 40 keys, weighed 1, 2 or 4 of 108, so a password's
// probability depends only on how many symbols of each weight it holds.
TEST(NeighbourhoodGuesses, AtTheLongestLengthStayFiniteAndBelowTheTruth) {
    const int l = 999;
    std::map<int, double, std::greater<>> classes;  // 2^e / 108^999 -> log2 of how many
    for (int four = 0; four <= l; ++four) {
        for (int two = 0; four + two <= l; ++two) {
            const int one = l - four - two;
            const double log2Count = (std::lgamma(l + 1.0) - std::lgamma(one + 1.0) -
                                      std::lgamma(two + 1.0) - std::lgamma(four + 1.0)) /
                                         std::log(2.0) +
                                     2 * one + two * std::log2(20.0) + 4 * four;
            const auto [at, added] = classes.try_emplace(two + 2 * four, log2Count);
            if (!added)
                at->second = std::max(at->second, log2Count) +
                             std::log2(1 + std::exp2(-std::fabs(at->second - log2Count)));
        }
    }
    double log2Before = -INFINITY, log2G = -INFINITY, mass = 0, log2Tenth = 0;
    const auto add = [](double a, double b) {
        return a == -INFINITY ? b : std::max(a, b) + std::log2(1 + std::exp2(-std::fabs(a - b)));
    };
    for (const auto& [e, log2Count] : classes) {
        const double log2P = e - l * std::log2(108.0);
        log2G = add(log2G, log2P + log2Count + add(log2Before, add(log2Count, 0) - 1));
        if (mass < 0.1 && mass + std::exp2(log2P + log2Count) >= 0.1)
            log2Tenth = add(log2Before, std::log2(0.1 - mass) - log2P);
        mass += std::exp2(log2P + log2Count);
        log2Before = add(log2Before, log2Count);
    }
    const Guesses bound = guessesOf({l, 0, 1}, false);
    EXPECT_NEAR(bound.minEntropy, l * std::log2(27.0), 1e-6);
    EXPECT_LE(bound.log2Expected, log2G);
    EXPECT_GE(bound.log2ExpectedUpper, log2G);
    EXPECT_LE(bound.log2Tenth, log2Tenth);
    EXPECT_GE(bound.log2TenthUpper, log2Tenth);
    // Near enough to say something: within a few hundredths of the figure.
    EXPECT_GT(bound.log2Expected, log2G * 0.99);
    EXPECT_GT(bound.log2Tenth, log2Tenth * 0.98);

    for (const Case& c : {Case{{999, 1, 0}, false}, Case{{999, 255, 255}, true},
                          Case{{999, 2, 1}, true}, Case{{999, 0, 255}, true}}) {
        SCOPED_TRACE(named(c.settings, c.upper));
        const Guesses g = guessesOf(c.settings, c.upper);
        const double entropy = neighbourhoodStrength(filledGrid(), c.settings, c.upper).bits;
        EXPECT_TRUE(std::isfinite(g.minEntropy) && std::isfinite(g.log2Expected) &&
                    std::isfinite(g.log2Tenth));
        EXPECT_GT(g.minEntropy, 0);
        // Min-entropy never exceeds entropy, and G is at least half of 1 / p_max.
        EXPECT_LE(g.minEntropy, entropy + 1e-9);
        EXPECT_GT(g.log2Expected, g.minEntropy - 1);
    }
}

// A group's probability straight from the described weights: each anchor, column and row
// weighed 1, 2, ..., 2, 1, each step's direction likewise, a letter uppercased one time in two.
double groupProbability(const KeyGrid& grid, std::string_view s, std::uint8_t radius, bool upper) {
    double p = 0;
    for (const auto& column : testing::endsHalved(1, kGridColumns)) {
        for (const auto& row : testing::endsHalved(1, kGridRows)) {
            double given = static_cast<double>(column.parts * row.parts) / 108;
            for (const char symbol : s) {
                double q = 0;
                for (const auto& d : testing::endsHalved(0, kDirections - 1)) {
                    const KeyPosition to =
                        neighbourPosition(radius, static_cast<std::uint8_t>(column.value),
                                          static_cast<std::uint8_t>(row.value), d.value);
                    const char key = grid[to.row - 1][to.column - 1].front();
                    const bool letter = key >= 'a' && key <= 'z';
                    const double weight = static_cast<double>(d.parts) / 16;
                    if (symbol == key)
                        q += upper && letter ? weight / 2 : weight;
                    else if (upper && letter && symbol == key - 'a' + 'A')
                        q += weight / 2;
                }
                given *= q;
            }
            p += given;
        }
    }
    return p;
}

// An independent estimate of G for a long password, from passwords sampled with the keyed
// generator and their exact probabilities (Dell'Amico and Filippone, "Monte Carlo Strength
// Evaluation", ACM CCS 2015): a password's rank is estimated by the sampled passwords likelier
// than it, each counting 1 / (n p); averaged over a second sample, that estimates G. In 40
// batches; a correct figure lies within 6 standard errors of their mean but with probability
// far below one in a million, and the keyed generator makes the run the same every time.
TEST(NeighbourhoodGuesses, AMonteCarloEstimateOfALongPasswordMeetsTheFigure) {
    const KeyGrid grid = filledGrid();
    const NeighbourhoodSettings settings{16, 1, 3};
    const NeighbourhoodBuilder builder(grid, settings, true);
    SecureRandom::Key key{};
    key[0] = 28;
    SecureRandom random(key);
    CompactChoices choices(random);
    std::unordered_map<std::string, double> known;
    const auto probability = [&](const std::string& password) {
        double p = 1;
        for (std::size_t at = 0; at < password.size(); at += 3) {
            const std::string part = password.substr(at, 3);
            auto [found, added] = known.try_emplace(part, 0.0);
            if (added)
                found->second = groupProbability(grid, part, 1, part.size() == 3);
            p *= found->second;
        }
        return p;
    };
    const auto sample = [&](std::size_t n) {
        std::vector<double> out;
        std::string password;
        for (std::size_t i = 0; i < n; ++i) {
            password.clear();
            builder.build(choices, password);
            out.push_back(probability(password));
        }
        return out;
    };
    constexpr int kBatches = 40;
    constexpr std::size_t kSample = 4000;
    std::vector<double> estimates;
    for (int b = 0; b < kBatches; ++b) {
        // The reference sample, likeliest first, with the running sum of 1 / (n p).
        std::vector<double> reference = sample(kSample);
        std::sort(reference.begin(), reference.end(), std::greater<>());
        std::vector<double> above(reference.size() + 1, 0);
        for (std::size_t i = 0; i < reference.size(); ++i)
            above[i + 1] = above[i] + 1 / (static_cast<double>(kSample) * reference[i]);
        double sum = 0;
        for (const double p : sample(kSample)) {
            const auto likelier =
                std::lower_bound(reference.begin(), reference.end(), p, std::greater<>()) -
                reference.begin();
            const auto alike =
                std::upper_bound(reference.begin(), reference.end(), p, std::greater<>()) -
                reference.begin();
            // Ties count half, and the password itself one half: the mean rank in its class.
            sum += above[static_cast<std::size_t>(likelier)] +
                   (above[static_cast<std::size_t>(alike)] -
                    above[static_cast<std::size_t>(likelier)]) /
                       2 +
                   0.5;
        }
        estimates.push_back(sum / kSample);
    }
    double mean = 0, squares = 0;
    for (const double e : estimates)
        mean += e / kBatches;
    for (const double e : estimates)
        squares += (e - mean) * (e - mean);
    const double error = std::sqrt(squares / (kBatches - 1) / kBatches);
    const Guesses figure = guessesOf(settings, true);
    ASSERT_LE(figure.log2ExpectedUpper - figure.log2Expected, 0.01);
    const double low = std::exp2(figure.log2Expected), high = std::exp2(figure.log2ExpectedUpper);
    SCOPED_TRACE(::testing::Message()
                 << "estimate 2^" << std::log2(mean) << " +- " << error / mean * 100
                 << " %, figure 2^" << figure.log2Expected);
    EXPECT_LT(error, 0.1 * mean) << "too few samples to tell";
    EXPECT_GE(mean + 6 * error, low);
    EXPECT_LE(mean - 6 * error, high);
}

// A group of 20 is far beyond counting: its figures are bounds, which hold an estimate made
// another way, from passwords sampled with the keyed generator and their exact probabilities.
// The entropy is the mean of -log2 p. G10 is the number of passwords likelier than the tenth of
// the mass, each sampled password counting 1 / (n p) (as for G above). In 40 batches; the
// estimate lies within 6 standard errors of the mean but with probability far below one in a
// million. The bounds are those of the items (strings with their anchors) and Chernoff's, so
// that this checks them where no enumeration can.
TEST(NeighbourhoodGuesses, BeyondCountingTheBoundsHoldAMonteCarloEstimate) {
    const KeyGrid grid = filledGrid();
    const NeighbourhoodSettings settings{20, 1, 20};
    const NeighbourhoodBuilder builder(grid, settings, true);
    SecureRandom::Key key{};
    key[0] = 36;
    SecureRandom random(key);
    CompactChoices choices(random);
    constexpr int kBatches = 40;
    constexpr std::size_t kSample = 1500;
    std::vector<double> entropies, tenths;
    std::string password;
    for (int b = 0; b < kBatches; ++b) {
        std::vector<double> p;
        for (std::size_t i = 0; i < kSample; ++i) {
            password.clear();
            builder.build(choices, password);
            p.push_back(groupProbability(grid, password, 1, true));
        }
        double entropy = 0;
        for (const double x : p)
            entropy -= std::log2(x) / kSample;
        entropies.push_back(entropy);
        // The likeliest first, until a tenth of the sample is in.
        std::sort(p.begin(), p.end(), std::greater<>());
        double count = 0;
        for (std::size_t i = 0; i < kSample / 10; ++i)
            count += 1 / (static_cast<double>(kSample) * p[i]);
        tenths.push_back(std::log2(count));
    }
    const auto meanAndError = [](const std::vector<double>& x) {
        double mean = 0, squares = 0;
        for (const double v : x)
            mean += v / static_cast<double>(x.size());
        for (const double v : x)
            squares += (v - mean) * (v - mean);
        const auto n = static_cast<double>(x.size());
        return std::pair{mean, std::sqrt(squares / (n - 1) / n)};
    };
    const auto [entropy, entropyError] = meanAndError(entropies);
    const auto [tenth, tenthError] = meanAndError(tenths);
    const Strength h = neighbourhoodStrength(grid, settings, true);
    const Guesses g = guessesOf(settings, true);
    SCOPED_TRACE(::testing::Message()
                 << "entropy " << entropy << " +- " << entropyError << " in [" << h.bits << ", "
                 << h.upper << "], log2 G10 " << tenth << " +- " << tenthError << " in ["
                 << g.log2Tenth << ", " << g.log2TenthUpper << "]");
    EXPECT_LT(entropyError, 0.1) << "too few samples to tell";
    EXPECT_LT(tenthError, 0.1) << "too few samples to tell";
    EXPECT_LE(h.bits, entropy + 6 * entropyError);
    EXPECT_GE(h.upper, entropy - 6 * entropyError);
    EXPECT_LE(g.log2Tenth, tenth + 6 * tenthError);
    EXPECT_GE(g.log2TenthUpper, tenth - 6 * tenthError);
    // And near enough to tell the user something: within a bit.
    EXPECT_LT(h.upper - h.bits, 1);
    EXPECT_LT(g.log2TenthUpper - g.log2Tenth, 1);
}

TEST(CharsetGuesses, AgreeWithEveryPasswordOfLengthsOneToFour) {
    for (int classes = 0; classes < 8; ++classes) {
        const CharsetOptions options{(classes & 1) != 0, (classes & 2) != 0, (classes & 4) != 0};
        const int n = static_cast<int>(symbolSet(options).size());
        for (int length = 1; length <= 4; ++length) {
            SCOPED_TRACE(::testing::Message() << n << " symbols, length " << length);
            // Every sequence of positions; the last position has one part of 2n - 1, the others
            // two.
            Exact e;
            for (int i = 0; i < length; ++i)
                e.whole *= static_cast<Wide>(2 * n - 1);
            std::vector<int> at(static_cast<std::size_t>(length), 0);
            for (;;) {
                Wide parts = 1;
                for (const int p : at)
                    parts *= p == n - 1 ? 1 : 2;
                ++e.classes[parts];
                std::size_t i = 0;
                while (i < at.size() && ++at[i] == n)
                    at[i++] = 0;
                if (i == at.size())
                    break;
            }
            const Guesses truth = figuresOf(e);
            const Guesses figure = charsetGuesses(static_cast<std::int16_t>(length), options);
            EXPECT_TRUE(figure.expectedExact() && figure.tenthExact());
            EXPECT_NEAR(figure.minEntropy, truth.minEntropy, 1e-9);
            EXPECT_NEAR(figure.log2Expected, truth.log2Expected, 1e-6);
            EXPECT_NEAR(figure.log2Tenth, truth.log2Tenth, 1e-6);
        }
    }
}

TEST(CharsetGuesses, ReachTheLongestLength) {
    const Guesses g = charsetGuesses(999, {true, true, true});
    // 999 symbols of 84: thousands of bits, finite, the tenth below the mean.
    EXPECT_TRUE(std::isfinite(g.log2Expected));
    EXPECT_GT(g.log2Expected, 6000);
    EXPECT_LT(g.log2Tenth, g.log2Expected);
    EXPECT_NEAR(g.minEntropy, 999 * std::log2(167.0 / 2), 1e-6);
}

TEST(EvenGuesses, AreHalfThePasswordsAndATenth) {
    struct Even {
        std::uint64_t n;
        double expected, tenth;  // G and G10
    };
    const Even cases[] = {
        {1, 1, 1},  {2, 1.5, 1},     {9, 5, 1},           {10, 5.5, 1},
        {11, 6, 2}, {100, 50.5, 10}, {12345, 6173, 1235},
    };
    for (const Even& c : cases) {
        SCOPED_TRACE(c.n);
        const Guesses g = evenGuesses(Natural(c.n));
        EXPECT_TRUE(g.expectedExact() && g.tenthExact());
        EXPECT_NEAR(g.minEntropy, std::log2(static_cast<double>(c.n)), 1e-12);
        EXPECT_NEAR(g.log2Expected, std::log2(c.expected), 1e-9);
        EXPECT_NEAR(g.log2Tenth, std::log2(c.tenth), 1e-9);
    }
    const Guesses huge = evenGuesses(Natural::power(95, 999));
    EXPECT_NEAR(huge.log2Expected, 999 * std::log2(95.0) - 1, 1e-6);
    EXPECT_NEAR(huge.log2Tenth, 999 * std::log2(95.0) - std::log2(10.0), 1e-6);
}

}  // namespace
}  // namespace orvik::generation
