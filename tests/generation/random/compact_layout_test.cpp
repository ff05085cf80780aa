// SPDX-License-Identifier: GPL-3.0-or-later
// The compact choices' own layout of bits: which bits of which word each choice reads, written
// out plainly and compared byte for byte. A new layout of the bits rewrites these tests; the
// weights and the independence of the draws (choices_test.cpp) hold for any layout.
#include "generation/random/compact_choices.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "generation/builders/key_grid.h"
#include "generation/builders/neighbourhood.h"
#include "generation/builders/step_model.h"
#include "tests/support/described_weights.h"
#include "tests/support/recording_random.h"

namespace orvik::generation {
namespace {

__extension__ using Wide = unsigned __int128;

// Lemire's rule as the layout reads it: a word x keeps its value below `values` when the low
// half of x * values is not below 2^64 mod values.
bool keptBy(std::uint64_t x, std::uint64_t values) {
    return x * values >= (0 - values) % values;
}

// The least kept word whose value below `values`, the high half of x * values, is `value`.
std::uint64_t leastWordOf(std::uint64_t value, std::uint64_t values) {
    auto x = static_cast<std::uint64_t>(((Wide{value} << 64) + values - 1) / values);
    while (!keptBy(x, values))
        ++x;
    return x;
}

// Hands out the given 64-bit words, then all ones.
class WordSource final : public RandomSource {
  public:
    explicit WordSource(std::deque<std::uint64_t> words) : words_(std::move(words)) {}
    void reseed(std::uint32_t) override {}
    float draw() override { return 0; }
    std::uint64_t drawBits() override {
        if (words_.empty())
            return ~std::uint64_t{0};
        const std::uint64_t word = words_.front();
        words_.pop_front();
        return word;
    }

  private:
    std::deque<std::uint64_t> words_;
};

// The first base-108 digit of a value below 108^9 drawn from `word`, and the word's value is
// kept: the low part of its product with 108^9 is not below 2^64 mod 108^9.
struct AnchorWord {
    static constexpr std::uint64_t kValues = [] {
        std::uint64_t values = 1;
        for (int i = 0; i < CompactChoices::kAnchorsPerWord; ++i)
            values *= kAnchorValues;
        return values;
    }();
    static unsigned firstDigit(std::uint64_t word) {
        return static_cast<unsigned>((Wide{word} * kAnchorValues) >> 64);
    }
    static bool kept(std::uint64_t word) { return keptBy(word, kValues); }
    // The least kept word whose first digit is `digit`.
    static std::uint64_t of(unsigned digit) {
        auto word =
            static_cast<std::uint64_t>(((Wide{digit} << 64) + kAnchorValues - 1) / kAnchorValues);
        while (!kept(word))
            ++word;
        return word;
    }
};

// Every value of the bits a choice takes, counted: a choice of m values keeps exactly
// 2^bits / m (rounded down) of them for each, throws the rest away (the next bits, all ones
// here, give the last outcome instead), and maps its values onto the outcomes with the first and
// last at one value and every other at two.
TEST(CompactLayout, MapTheirBitsOntoTheDescribedWeightsExactly) {
    const auto outcomes = [&](int bits, const std::function<int(CompactChoices&)>& choose) {
        std::map<int, int> seen;
        for (std::uint64_t v = 0; v < (std::uint64_t{1} << bits); ++v) {
            WordSource source({v});
            CompactChoices choices(source);
            ++seen[choose(choices)];
        }
        return seen;
    };
    // An anchor is a digit of a word's value, one of the 18 * 6 anchor values: each value once.
    std::map<int, int> anchors, seen;
    for (int cell = 0; cell < kGridCells; ++cell)
        anchors[cell] = testing::anchorParts(cell);
    for (unsigned digit = 0; digit < kAnchorValues; ++digit) {
        const std::uint64_t word = AnchorWord::of(digit);
        ASSERT_EQ(AnchorWord::firstDigit(word), digit);
        WordSource source({word});
        CompactChoices choices(source);
        ++seen[choices.anchor()];
    }
    EXPECT_EQ(seen, anchors);
    // A word thrown away gives no anchor: the next, all ones, gives the last value.
    ASSERT_FALSE(AnchorWord::kept(0));
    WordSource thrownAway({0});
    EXPECT_EQ(CompactChoices(thrownAway).anchor(), anchorCell(10, 4));
    // Four bits for the 16 direction values, none thrown away, and one more for the case.
    const std::map<int, int> directions = {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2},
                                           {5, 2}, {6, 2}, {7, 2}, {8, 1}};
    EXPECT_EQ(outcomes(4, [](CompactChoices& c) { return stepDirection(c.step(false)); }),
              directions);
    EXPECT_EQ(outcomes(4, [](CompactChoices& c) { return int(c.step(false) & kStepUpper); }),
              (std::map<int, int>{{0, 16}}));
    std::map<int, int> withCase;
    for (const auto& [direction, values] : directions) {
        withCase[direction] = values;
        withCase[direction + 100] = values;
    }
    EXPECT_EQ(outcomes(5,
                       [](CompactChoices& c) {
                           const unsigned step = c.step(true);
                           return stepDirection(step) + (step & kStepUpper ? 100 : 0);
                       }),
              withCase);
}

// A line's symbols are the base-(2n - 1) digits of values below (2n - 1)^k, one value a word,
// its words its own: the word in the middle gives the middle value, n - 1, for every digit; the
// greatest word the last value; a word whose low part is thrown away (0 is, always) gives none.
// A line longer than a word holds is shared among words as evenly as can be, the first ones
// longer.
TEST(CompactLayout, DrawALinesSymbolsAsTheDigitsOfWholeWordsOfItsOwn) {
    constexpr std::uint64_t kMiddle = std::uint64_t{1} << 63;
    const std::string_view set = "abcd";  // values 0 to 6: a a b b c c d
    const struct {
        std::deque<std::uint64_t> words;
        std::vector<std::size_t> lines;
        std::string drawn;
    } cases[] = {
        {{kMiddle}, {12}, "bbbbbbbbbbbb"},
        {{kMiddle}, {5, 7}, "bbbbbddddddd"},  // the second line left the first word's digits
        {{kMiddle, kMiddle}, {5, 7}, "bbbbbbbbbbbb"},
        {{0}, {12}, "dddddddddddd"},
        {{kMiddle}, {30}, std::string(15, 'b') + std::string(15, 'd')},
        {{kMiddle}, {29}, std::string(15, 'b') + std::string(14, 'd')},  // an odd digit
        {{kMiddle, 0, kMiddle}, {29}, std::string(29, 'b')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        WordSource source(c.words);
        CompactChoices choices(source);
        std::string out;
        for (const std::size_t length : c.lines) {
            std::string line(length, ' ');
            choices.symbols(set, line.data(), length);
            out += line;
        }
        EXPECT_EQ(out, c.drawn);
    }
}

// Even lines are drawn again, from fresh words, until the test they are given keeps one; it
// sees each line with the tags of its bytes together. Over four values the word in the middle
// gives the digits 2, 0, 0, ...
TEST(CompactLayout, DrawEvenLinesAgainUntilOneIsKept) {
    constexpr std::uint64_t kMiddle = std::uint64_t{1} << 63;
    SymbolTags tags{};
    tags['a'] = 1;
    tags['b'] = 2;
    tags['c'] = 4;
    tags['d'] = 8;
    for (const std::size_t length : {std::size_t{6}, std::size_t{7}}) {
        SCOPED_TRACE(length);
        WordSource source({kMiddle, kMiddle});
        CompactChoices choices(source);
        std::vector<std::pair<std::string, unsigned>> offered;
        std::string out(2 * (length + 1), ' ');
        const std::size_t written = choices.evenLines(
            "abcd", tags, out.data(), length, 2, "\n", [&](const char* line, unsigned marks) {
                offered.emplace_back(std::string(line, length), marks);
                return (marks & 8) != 0;
            });
        std::string caught(length, 'a');
        caught.front() = 'c';
        const std::string last(length, 'd');
        EXPECT_EQ(written, out.size());
        EXPECT_EQ(out, last + "\n" + last + "\n");
        const std::vector<std::pair<std::string, unsigned>> expected = {
            {caught, 5}, {caught, 5}, {last, 8}, {last, 8}};
        EXPECT_EQ(offered, expected);
    }
}

// A group's anchor is the next digit of the anchors' word, and its steps come from a word of
// their own, a step's five bits at a time from the bottom; a word the anchors throw away is
// left. Digit 54 is column value 0 and row value 3: "a", whose steps of direction 0 in lower
// case are "a" again.
TEST(CompactLayout, DrawAGroupsAnchorAndItsStepsFromWordsOfTheirOwn) {
    KeyGrid grid;
    fillKeyGrid(grid);
    const NeighbourhoodBuilder builder(grid, {3, 1, 3}, true);
    const std::uint64_t a = AnchorWord::of(54);
    for (const auto& words :
         {std::deque<std::uint64_t>{a, 0}, std::deque<std::uint64_t>{0, a, 0}}) {
        WordSource source(words);
        CompactChoices choices(source);
        std::string password;
        builder.build(choices, password);
        EXPECT_EQ(password, "aaa");
    }
    const std::vector<char> steps = testing::stepTable();
    WordSource source({a, 21 | 0 << 5 | 31 << 10});
    CompactChoices choices(source);
    std::string out(3, ' ');
    choices.groups(steps.data(), out.data(), 1, 3, true);
    EXPECT_EQ(out, (std::string{'0' + 21, '0', '0' + 31}));
}

// Uncased lines as the digit lines describe them, written plainly: the line's digits (a group's,
// kAnchorValues * 16^size values, its anchor value the high part and its steps the low 4 bits
// each, the first step lowest; the tail's, kAnchorValues * 16^tail, where it has steps) fill
// words in order, as many to a word as keep their product P below 2^64; a word x is kept when
// the low half of x * P is not below 2^64 mod P, and its value, the high half, is split into
// its digits by division, the last digit the value mod its radix. The lines read their digits
// off by multiplication instead.
std::string referenceDigitLine(const StepModel& model, int length, int group,
                               RandomSource& source) {
    struct Digit {
        std::uint64_t values;
        int steps;
        bool tail;
    };
    std::vector<Digit> digits;
    const int groups = length / group, tail = length - groups * group;
    for (int g = 0; g < groups; ++g)
        digits.push_back({std::uint64_t{kAnchorValues} << (4 * group), group, false});
    if (tail > 0)
        digits.push_back({std::uint64_t{kAnchorValues} << (4 * tail), tail, true});
    std::string line;
    for (std::size_t first = 0; first < digits.size();) {
        std::size_t end = first;
        Wide product = 1;
        while (end < digits.size() && (product * digits[end].values) >> 64 == 0)
            product *= digits[end++].values;
        const auto p = static_cast<std::uint64_t>(product);
        std::uint64_t x = source.drawBits();
        while (!keptBy(x, p))
            x = source.drawBits();
        auto value = static_cast<std::uint64_t>((Wide{x} * p) >> 64);
        std::vector<std::uint64_t> parts(end - first);
        for (std::size_t d = end; d-- > first;) {
            parts[d - first] = value % digits[d].values;
            value /= digits[d].values;
        }
        for (std::size_t d = first; d < end; ++d) {
            const Digit& digit = digits[d];
            const int cell = kAnchorCells[parts[d - first] >> (4 * digit.steps)];
            for (int s = 0; s < digit.steps; ++s) {
                const auto step = static_cast<std::size_t>((parts[d - first] >> (4 * s)) & 15);
                line += model.steps(cell, digit.tail ? StepPart::Tail : StepPart::Group)[step];
            }
        }
        first = end;
    }
    return line;
}

// Hands out the words of splitmix64 from a seed, with a word that every layout throws away, 0,
// before every third.
class SkippingSource final : public RandomSource {
  public:
    explicit SkippingSource(std::uint64_t seed) : state_(seed) {}
    void reseed(std::uint32_t) override {}
    float draw() override { return 0; }
    std::uint64_t drawBits() override {
        if (++drawn_ % 4 == 0)
            return 0;
        std::uint64_t z = state_ += 0x9e3779b97f4a7c15;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }

  private:
    std::uint64_t state_;
    std::uint64_t drawn_ = 0;
};

// Uncased neighbourhood passwords, in lines and one by one, are the reference's byte for byte,
// from the same words: groups of one to six, tails of every length below the group, a line of
// the tail alone, the last word with the tail and without it (where they do not fit together),
// a line of 999, words thrown away, batches that end anywhere and a longer line ending.
TEST(CompactLayout, UncasedLinesAreTheDigitsOfWordsOfTheirOwn) {
    KeyGrid grid;
    fillKeyGrid(grid);
    const struct {
        std::int16_t length;
        std::uint8_t radius, group;
    } settings[] = {{16, 1, 3}, {16, 2, 5}, {6, 1, 3},   {1, 1, 1},   {5, 1, 1},  {7, 2, 1},
                    {9, 2, 2},  {10, 1, 3}, {11, 1, 3},  {8, 1, 3},   {2, 1, 3},  {13, 1, 4},
                    {17, 2, 6}, {20, 1, 6}, {999, 1, 3}, {998, 3, 5}, {15, 1, 5}, {25, 1, 6}};
    for (const auto& s : settings) {
        SCOPED_TRACE(::testing::Message() << "length " << s.length << " radius " << int(s.radius)
                                          << " group " << int(s.group));
        const NeighbourhoodBuilder builder(grid, {s.length, s.radius, s.group}, false);
        const StepModel model(grid, s.radius);
        ASSERT_TRUE(model.tailsAsGroups());
        SecureRandom a(testing::testKey(37)), b(testing::testKey(37));
        SkippingSource skippingA(s.length), skippingB(s.length);
        for (auto [lineSource, referenceSource] :
             {std::pair<RandomSource*, RandomSource*>{&a, &b}, {&skippingA, &skippingB}}) {
            CompactChoices choices(*lineSource);
            for (const std::string_view ending :
                 {std::string_view("\n"), std::string_view("\t9\n")}) {
                for (const std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{300}}) {
                    std::string out(count * (builder.length() + ending.size()), '?');
                    out.resize(builder.buildLines(choices, out.data(), count, ending));
                    std::string expected;
                    for (std::size_t i = 0; i < count; ++i) {
                        expected += referenceDigitLine(model, s.length, s.group, *referenceSource);
                        expected += ending;
                    }
                    ASSERT_EQ(out, expected);
                }
            }
            std::string password;
            builder.build(choices, password);
            ASSERT_EQ(password, referenceDigitLine(model, s.length, s.group, *referenceSource));
        }
    }
}

// Every value of a group's digit gives its own anchor value and steps: over all 108 * 16^2
// values of a group of two (a line of two symbols, one word each, the least kept word of each
// value), the anchor's cell is that of the value's high part, read off by kAnchorCells, and the
// steps its two low 4-bit parts, so that the cells and steps come with exactly the step model's
// weights.
TEST(CompactLayout, UncasedDigitsMapTheirValuesOntoTheStepModelsWeightsExactly) {
    constexpr std::uint64_t kValues = std::uint64_t{kAnchorValues} << 8;
    std::deque<std::uint64_t> words;
    for (std::uint64_t v = 0; v < kValues; ++v) {
        const std::uint64_t x = leastWordOf(v, kValues);
        ASSERT_EQ(static_cast<std::uint64_t>((Wide{x} * kValues) >> 64), v);
        words.push_back(x);
    }
    const std::vector<char> anchors = testing::anchorTable(), steps = testing::stepTable();
    std::string anchorLines(kValues * 3, ' '), stepLines(anchorLines.size(), ' ');
    WordSource anchorWords(words), stepWords(words);
    CompactChoices anchorChoices(anchorWords), stepChoices(stepWords);
    ASSERT_EQ(anchorChoices.neighbourhoodLines(anchors.data(), anchorLines.data(), kValues, "\n", 1,
                                               2, 0, false),
              anchorLines.size());
    ASSERT_EQ(stepChoices.neighbourhoodLines(steps.data(), stepLines.data(), kValues, "\n", 1, 2, 0,
                                             false),
              stepLines.size());
    std::map<int, long long> cells, firstSteps, secondSteps;
    for (std::uint64_t v = 0; v < kValues; ++v) {
        const char cell = static_cast<char>('0' + kAnchorCells[v >> 8]);
        ASSERT_EQ(anchorLines.substr(v * 3, 3), (std::string{cell, cell, '\n'})) << v;
        const std::string line = stepLines.substr(v * 3, 3);
        ASSERT_EQ(line, (std::string{static_cast<char>('0' + (v & 15)),
                                     static_cast<char>('0' + ((v >> 4) & 15)), '\n'}))
            << v;
        ++cells[cell - '0'];
        ++firstSteps[line[0] - '0'];
        ++secondSteps[line[1] - '0'];
    }
    for (int cell = 0; cell < kGridCells; ++cell)
        EXPECT_EQ(cells[cell], testing::anchorParts(cell) * 256) << cell;
    for (int step = 0; step < kStepUpper; ++step) {
        EXPECT_EQ(firstSteps[step], kAnchorValues * 16);
        EXPECT_EQ(secondSteps[step], kAnchorValues * 16);
    }
}

}  // namespace
}  // namespace orvik::generation
