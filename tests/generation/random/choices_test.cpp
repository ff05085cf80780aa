// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/random/compact_choices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/neighbourhood.h"
#include "generation/builders/step_model.h"
#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
namespace {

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
    __extension__ using Wide = unsigned __int128;
    static constexpr std::uint64_t kValues = [] {
        std::uint64_t values = 1;
        for (int i = 0; i < CompactChoices::kAnchorsPerWord; ++i)
            values *= kAnchorValues;
        return values;
    }();
    static unsigned firstDigit(std::uint64_t word) {
        return static_cast<unsigned>((Wide{word} * kAnchorValues) >> 64);
    }
    static bool kept(std::uint64_t word) { return word * kValues >= (0 - kValues) % kValues; }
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
TEST(CompactChoices, MapTheirBitsOntoTheDescribedWeightsExactly) {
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
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 10; ++column) {
            const int columnValues = column == 1 || column == 10 ? 1 : 2;
            const int rowValues = row == 1 || row == 4 ? 1 : 2;
            anchors[anchorCell(column, row)] = columnValues * rowValues;
        }
    }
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
TEST(CompactChoices, DrawALinesSymbolsAsTheDigitsOfWholeWordsOfItsOwn) {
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
TEST(CompactChoices, DrawEvenLinesAgainUntilOneIsKept) {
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

// Drawn from the real generator, each choice follows its exact weights, and a set's symbols,
// drawn many to a word, are independent of one another.
TEST(CompactChoices, FromTheGeneratorFollowTheirWeights) {
    SecureRandom random(testing::testKey(31));
    CompactChoices choices(random);
    constexpr long long kTrials = 300'000;
    std::map<int, long long> anchors, directions, positions;
    std::map<bool, long long> upper;
    const std::string set = symbolSet({true, true, true});
    std::string symbols(kTrials, ' ');
    choices.symbols(set, symbols.data(), symbols.size());
    for (long long i = 0; i < kTrials; ++i) {
        ++anchors[choices.anchor()];
        const unsigned step = choices.step(true);
        ++directions[stepDirection(step)];
        ++upper[(step & kStepUpper) != 0];
        ++positions[static_cast<int>(set.find(symbols[static_cast<std::size_t>(i)]))];
    }
    std::map<int, double> anchor, direction, position;
    for (int c = 1; c <= 10; ++c) {
        for (int r = 1; r <= 4; ++r)
            anchor[anchorCell(c, r)] =
                (c == 1 || c == 10 ? 1.0 : 2.0) / 18 * (r == 1 || r == 4 ? 1.0 : 2.0) / 6;
    }
    for (int d = 0; d <= 8; ++d)
        direction[d] = (d == 0 || d == 8 ? 1.0 : 2.0) / 16;
    for (int p = 0; p < 84; ++p)
        position[p] = (p == 83 ? 1.0 : 2.0) / 167;
    testing::expectFrequencies(anchors, anchor, kTrials);
    testing::expectFrequencies(directions, direction, kTrials);
    testing::expectFrequencies(upper, std::map<bool, double>{{false, 0.5}, {true, 0.5}}, kTrials);
    testing::expectFrequencies(positions, position, kTrials);

    // Pairs of neighbouring symbols of a set of 4, within a word and across words.
    constexpr long long kPairs = 1'000'000;
    std::string small(kPairs + 1, ' ');
    choices.symbols("abcd", small.data(), small.size());
    std::map<std::string, long long> pairs;
    for (long long i = 0; i < kPairs; ++i)
        ++pairs[small.substr(static_cast<std::size_t>(i), 2)];
    std::map<std::string, double> pair;
    for (const char a : std::string_view("abcd")) {
        for (const char b : std::string_view("abcd"))
            pair[std::string{a, b}] = (a == 'd' ? 1.0 : 2.0) / 7 * (b == 'd' ? 1.0 : 2.0) / 7;
    }
    testing::expectFrequencies(pairs, pair, kPairs);
}

// Lines of every layout, one word or several, an odd digit or none, follow the weights too, and
// no symbol depends on the one before it, in one word, across words or across lines: every
// neighbouring pair of symbols in the stream of lines is counted.
TEST(CompactChoices, LinesOfEveryLayoutFollowTheirWeights) {
    SecureRandom random(testing::testKey(34));
    CompactChoices choices(random);
    SymbolTags none{};
    const auto pairsOf = [](const std::string& lines) {
        std::map<std::string, long long> pairs;
        std::string stream;
        for (const char c : lines) {
            if (c != '\n')
                stream += c;
        }
        for (std::size_t i = 0; i + 1 < stream.size(); ++i)
            ++pairs[stream.substr(i, 2)];
        return std::make_pair(pairs, static_cast<long long>(stream.size() - 1));
    };
    for (const std::size_t length : {1, 3, 22, 43}) {
        SCOPED_TRACE(length);
        const std::size_t count = 300'000 / length + 1;
        std::string lines(count * (length + 1), ' ');
        choices.symbolLines("abcd", lines.data(), length, count, "\n");
        const auto [paired, trials] = pairsOf(lines);
        std::map<std::string, double> weights;
        for (const char a : std::string_view("abcd")) {
            for (const char b : std::string_view("abcd"))
                weights[std::string{a, b}] =
                    (a == 'd' ? 1.0 : 2.0) / 7 * (b == 'd' ? 1.0 : 2.0) / 7;
        }
        testing::expectFrequencies(paired, weights, trials);

        choices.evenLines("abc", none, lines.data(), length, count, "\n",
                          [](const char*, unsigned) { return true; });
        const auto [even, evenTrials] = pairsOf(lines);
        testing::expectUniform(even, 9, evenTrials);
    }
}

// A group's anchor is the next digit of the anchors' word, and its steps come from a word of
// their own, a step's five bits at a time from the bottom; a word the anchors throw away is
// left. Digit 54 is column value 0 and row value 3: "a", whose steps of direction 0 in lower
// case are "a" again.
TEST(CompactChoices, DrawAGroupsAnchorAndItsStepsFromWordsOfTheirOwn) {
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
    std::vector<char> steps(kGridCells * kStepValues);
    for (std::size_t at = 0; at < steps.size(); ++at)
        steps[at] = static_cast<char>('0' + at % kStepValues);
    WordSource source({a, 21 | 0 << 5 | 31 << 10});
    CompactChoices choices(source);
    std::string out(3, ' ');
    choices.groups(steps.data(), out.data(), 1, 3, true);
    EXPECT_EQ(out, (std::string{'0' + 21, '0', '0' + 31}));
}

// The anchors of groups follow the column and row weights, every step is an even 5-bit value,
// and none depends on another, whether a group's steps are drawn together (2 and 4 steps) or
// one by one (7): each table below shows one thing, the anchor, the step, or the column with
// the case.
TEST(CompactChoices, GroupsDrawAnchorsAndStepsIndependently) {
    const auto weight = [](int column, int row) {
        return (column == 1 || column == 10 ? 1.0 : 2.0) / 18 * (row == 1 || row == 4 ? 1.0 : 2.0) /
               6;
    };
    std::vector<char> anchors(kGridCells * kStepValues), steps(anchors.size()),
        columnAndCase(anchors.size());
    for (int a = 0; a < kGridCells; ++a) {
        for (int v = 0; v < kStepValues; ++v) {
            const auto at = static_cast<std::size_t>(a * kStepValues + v);
            anchors[at] = static_cast<char>('0' + a);
            steps[at] = static_cast<char>('0' + v);
            columnAndCase[at] = static_cast<char>('0' + a % 10 + (v & kStepUpper ? 10 : 0));
        }
    }
    SecureRandom random(testing::testKey(33));
    CompactChoices choices(random);
    constexpr long long kTrials = 200'000;
    for (const int size : {2, 4, 7}) {
        SCOPED_TRACE(size);
        std::map<std::string, long long> anchorSeen, stepPairs, columnCases;
        std::string out(static_cast<std::size_t>(size), ' ');
        for (long long i = 0; i < kTrials; ++i) {
            choices.groups(anchors.data(), out.data(), 1, size, true);
            ++anchorSeen[out.substr(0, 1)];
            choices.groups(steps.data(), out.data(), 1, size, true);
            ++stepPairs[out.substr(size - 2, 2)];
            choices.groups(columnAndCase.data(), out.data(), 1, size, true);
            ++columnCases[out.substr(0, 2)];
        }
        std::map<std::string, double> anchor, pair, columnCase;
        for (int row = 1; row <= 4; ++row) {
            for (int column = 1; column <= 10; ++column)
                anchor[std::string(1, static_cast<char>('0' + anchorCell(column, row)))] =
                    weight(column, row);
        }
        for (int a = 0; a < kStepValues; ++a) {
            for (int b = 0; b < kStepValues; ++b)
                pair[std::string{static_cast<char>('0' + a), static_cast<char>('0' + b)}] =
                    1.0 / (kStepValues * kStepValues);
        }
        for (int column = 1; column <= 10; ++column) {
            const double share = (column == 1 || column == 10 ? 1.0 : 2.0) / 18;
            for (const int first : {0, 10}) {
                for (const int second : {0, 10}) {
                    const char c = static_cast<char>('0' + column - 1);
                    columnCase[std::string{static_cast<char>(c + first),
                                           static_cast<char>(c + second)}] = share / 4;
                }
            }
        }
        testing::expectFrequencies(anchorSeen, anchor, kTrials);
        testing::expectFrequencies(stepPairs, pair, kTrials);
        testing::expectFrequencies(columnCases, columnCase, kTrials);
    }
}

// Whole lines of the neighbourhood build are the passwords built one by one from the same
// words, in the same order, for groups of every size that is unrolled and beyond, every tail
// they leave, a password of the tail alone, with and without the case, over batches that end
// anywhere in a word and with a longer line ending.
TEST(CompactChoices, NeighbourhoodLinesAreThePasswordsBuiltOneByOne) {
    KeyGrid grid;
    fillKeyGrid(grid);
    const struct {
        std::int16_t length;
        std::uint8_t radius, group;
    } settings[] = {{16, 1, 3}, {16, 2, 5}, {6, 1, 1},  {7, 1, 2},  {11, 1, 4},
                    {17, 2, 6}, {20, 1, 7}, {30, 3, 9}, {12, 1, 0}, {2, 1, 3}};
    for (const auto& s : settings) {
        for (const bool upper : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "length " << s.length << " group " << int(s.group)
                                              << " upper " << upper);
            const NeighbourhoodBuilder builder(grid, {s.length, s.radius, s.group}, upper);
            SecureRandom a(testing::testKey(35)), b(testing::testKey(35));
            CompactChoices lines(a), single(b);
            for (const std::string_view ending :
                 {std::string_view("\n"), std::string_view("\t9\n")}) {
                for (const std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{900}}) {
                    std::string out(count * (builder.length() + ending.size()), '?');
                    out.resize(builder.buildLines(lines, out.data(), count, ending));
                    std::string expected;
                    for (std::size_t i = 0; i < count; ++i) {
                        builder.build(single, expected);
                        expected += ending;
                    }
                    ASSERT_EQ(out, expected);
                }
            }
        }
    }
}

// The lines' own draws, read through tables that show one thing each: every two neighbouring
// steps, within a pair looked up at once, from a pair to the single step after it and from one
// group to the next, are independent even 5-bit values, the tail's an even 4-bit value; the
// anchors of neighbouring groups are independent and follow the column and row weights.
TEST(CompactChoices, NeighbourhoodLinesDrawStepsAndAnchorsIndependently) {
    std::vector<char> steps(kGridCells * kStepValues), anchors(steps.size());
    for (int a = 0; a < kGridCells; ++a) {
        for (int v = 0; v < kStepValues; ++v) {
            steps[static_cast<std::size_t>(a * kStepValues + v)] = static_cast<char>('0' + v);
            anchors[static_cast<std::size_t>(a * kStepValues + v)] = static_cast<char>('0' + a);
        }
    }
    constexpr std::size_t kLines = 200'000, kLine = 5 * 3 + 1 + 1;
    SecureRandom random(testing::testKey(36));
    CompactChoices stepChoices(random), anchorChoices(random);
    std::string stepLines(kLines * kLine, ' '), anchorLines(kLines * kLine, ' ');
    ASSERT_EQ(
        stepChoices.neighbourhoodLines(steps.data(), stepLines.data(), kLines, "\n", 5, 3, 1, true),
        stepLines.size());
    ASSERT_EQ(anchorChoices.neighbourhoodLines(anchors.data(), anchorLines.data(), kLines, "\n", 5,
                                               3, 1, true),
              anchorLines.size());
    std::map<std::string, long long> inPair, pairToSingle, acrossGroups, anchorPairs;
    std::map<char, long long> tail;
    for (std::size_t line = 0; line < kLines; ++line) {
        const std::string_view l(stepLines.data() + line * kLine, kLine);
        ASSERT_EQ(l.back(), '\n');
        ++inPair[std::string(l.substr(0, 2))];
        ++pairToSingle[std::string(l.substr(4, 2))];
        ++acrossGroups[std::string(l.substr(8, 2))];
        ++tail[l[15]];
        ++anchorPairs[std::string(anchorLines.substr(line * kLine + 2, 2))];
    }
    const auto trials = static_cast<long long>(kLines);
    testing::expectUniform(inPair, kStepValues * kStepValues, trials);
    testing::expectUniform(pairToSingle, kStepValues * kStepValues, trials);
    testing::expectUniform(acrossGroups, kStepValues * kStepValues, trials);
    testing::expectUniform(tail, kStepUpper, trials);
    const auto weight = [](int cell) {
        const int column = cell % kGridColumns + 1, row = cell / kGridColumns + 1;
        return (column == 1 || column == 10 ? 1.0 : 2.0) / 18 * (row == 1 || row == 4 ? 1.0 : 2.0) /
               6;
    };
    std::map<std::string, double> anchorPair;
    for (int a = 0; a < kGridCells; ++a) {
        for (int b = 0; b < kGridCells; ++b)
            anchorPair[std::string{static_cast<char>('0' + a), static_cast<char>('0' + b)}] =
                weight(a) * weight(b);
    }
    testing::expectFrequencies(anchorPairs, anchorPair, trials);
}

// orvik-gen's builds take only whole 64-bit words from the generator: no reseed, and so no
// clock read, in either mode.
TEST(CompactChoices, BuildWithoutReseeds) {
    SecureRandom random(testing::testKey(32));
    testing::RecordingRandom recorder(random);
    CompactChoices choices(recorder);
    KeyGrid grid;
    fillKeyGrid(grid);
    const NeighbourhoodBuilder neighbours(grid, {16, 1, 3}, true);
    const CharsetBuilder charset(16, {true, true, true});
    std::string password;
    for (int i = 0; i < 100; ++i) {
        neighbours.build(choices, password);
        charset.build(choices, password);
    }
    EXPECT_EQ(password.size(), 100u * 32);
    EXPECT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.find_first_not_of('B'), std::string::npos) << recorder.events;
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
    __extension__ using Wide = unsigned __int128;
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
        while (x * p < (0 - p) % p)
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
TEST(CompactChoices, UncasedLinesAreTheDigitsOfWordsOfTheirOwn) {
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
TEST(CompactChoices, UncasedDigitsMapTheirValuesOntoTheStepModelsWeightsExactly) {
    __extension__ using Wide = unsigned __int128;
    constexpr std::uint64_t kValues = std::uint64_t{kAnchorValues} << 8;
    const auto kept = [](std::uint64_t x) { return x * kValues >= (0 - kValues) % kValues; };
    std::deque<std::uint64_t> words;
    for (std::uint64_t v = 0; v < kValues; ++v) {
        auto x = static_cast<std::uint64_t>(((Wide{v} << 64) + kValues - 1) / kValues);
        while (!kept(x))
            ++x;
        ASSERT_EQ(static_cast<std::uint64_t>((Wide{x} * kValues) >> 64), v);
        words.push_back(x);
    }
    std::vector<char> anchors(kGridCells * kStepValues), steps(anchors.size());
    for (int a = 0; a < kGridCells; ++a) {
        for (int v = 0; v < kStepValues; ++v) {
            anchors[static_cast<std::size_t>(a * kStepValues + v)] = static_cast<char>('0' + a);
            steps[static_cast<std::size_t>(a * kStepValues + v)] = static_cast<char>('0' + v);
        }
    }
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
        EXPECT_EQ(cells[cell], kAnchorWeights[static_cast<std::size_t>(cell)] * 256) << cell;
    for (int step = 0; step < kStepUpper; ++step) {
        EXPECT_EQ(firstSteps[step], kAnchorValues * 16);
        EXPECT_EQ(secondSteps[step], kAnchorValues * 16);
    }
}

// From the real generator, through tables that show one thing each, the uncased lines' draws are
// independent wherever two of them meet: two steps of a pair, a pair and the single step after
// it, the last step of one group and the first of the next in the same word and in the next
// word, the tail's step after a group's, and the last step of a line and the first of the next;
// the anchors of neighbouring groups in a word and across words, and a group's anchor with its
// own first step, follow the column and row weights and their products. Groups of three, 16
// symbols: three groups a word, then two with the tail.
TEST(CompactChoices, UncasedLinesDrawStepsAndAnchorsIndependently) {
    std::vector<char> steps(kGridCells * kStepValues), anchors(steps.size()),
        columnAndStep(steps.size());
    for (int a = 0; a < kGridCells; ++a) {
        for (int v = 0; v < kStepValues; ++v) {
            const auto at = static_cast<std::size_t>(a * kStepValues + v);
            steps[at] = static_cast<char>('0' + v);
            anchors[at] = static_cast<char>('0' + a);
            columnAndStep[at] = static_cast<char>('0' + a % kGridColumns + 10 * (v % 4));
        }
    }
    constexpr std::size_t kLines = 200'000, kLine = 5 * 3 + 1 + 1;
    SecureRandom random(testing::testKey(38));
    CompactChoices choices(random);
    std::string stepLines(kLines * kLine, ' '), anchorLines(stepLines.size(), ' '),
        columnLines(stepLines.size(), ' ');
    for (auto [table, lines] : {std::pair{&steps, &stepLines}, std::pair{&anchors, &anchorLines},
                                std::pair{&columnAndStep, &columnLines}}) {
        ASSERT_EQ(
            choices.neighbourhoodLines(table->data(), lines->data(), kLines, "\n", 5, 3, 1, false),
            lines->size());
    }
    std::map<std::string, long long> inPair, pairToSingle, inWord, acrossWords, toTail, acrossLines,
        anchorsInWord, anchorsAcrossWords, anchorsToTail, columnWithStep;
    const auto pair = [](const std::string& lines, std::size_t at) {
        return std::string(lines, at, 2);
    };
    for (std::size_t line = 0; line < kLines; ++line) {
        const std::size_t at = line * kLine;
        ASSERT_EQ(stepLines[at + kLine - 1], '\n');
        ++inPair[pair(stepLines, at)];
        ++pairToSingle[pair(stepLines, at + 1)];
        ++inWord[pair(stepLines, at + 2)];
        ++acrossWords[pair(stepLines, at + 8)];
        ++toTail[pair(stepLines, at + 14)];
        if (line + 1 < kLines)
            ++acrossLines[std::string{stepLines[at + 15], stepLines[at + kLine]}];
        ++anchorsInWord[std::string{anchorLines[at], anchorLines[at + 3]}];
        ++anchorsAcrossWords[std::string{anchorLines[at + 6], anchorLines[at + 9]}];
        ++anchorsToTail[std::string{anchorLines[at + 12], anchorLines[at + 15]}];
        ++columnWithStep[std::string(1, columnLines[at + 3])];
    }
    const auto trials = static_cast<long long>(kLines);
    for (const auto* seen : {&inPair, &pairToSingle, &inWord, &acrossWords, &toTail})
        testing::expectUniform(*seen, kStepUpper * kStepUpper, trials);
    testing::expectUniform(acrossLines, kStepUpper * kStepUpper, trials - 1);
    // Eighteenths of the columns, sixths of the rows.
    constexpr double kColumns[kGridColumns] = {1, 2, 2, 2, 2, 2, 2, 2, 2, 1},
                     kRows[] = {1, 2, 2, 1};
    std::map<std::string, double> anchorPair;
    for (int a = 0; a < kGridCells; ++a) {
        for (int b = 0; b < kGridCells; ++b) {
            anchorPair[std::string{static_cast<char>('0' + a), static_cast<char>('0' + b)}] =
                kColumns[a % kGridColumns] * kRows[a / kGridColumns] * kColumns[b % kGridColumns] *
                kRows[b / kGridColumns] / (18.0 * 6 * 18 * 6);
        }
    }
    for (const auto* seen : {&anchorsInWord, &anchorsAcrossWords, &anchorsToTail})
        testing::expectFrequencies(*seen, anchorPair, trials);
    std::map<std::string, double> columnStep;
    for (int column = 0; column < kGridColumns; ++column) {
        for (int step = 0; step < 4; ++step)
            columnStep[std::string(1, static_cast<char>('0' + column + 10 * step))] =
                kColumns[column] / 18 / 4;
    }
    testing::expectFrequencies(columnWithStep, columnStep, trials);
}

}  // namespace
}  // namespace orvik::generation
