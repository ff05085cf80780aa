// SPDX-License-Identifier: GPL-3.0-or-later
// The compact choices' weights and the independence of their draws, from the real generator,
// whatever layout of bits makes them (compact_layout_test.cpp tests the layout itself).
#include "generation/random/compact_choices.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/neighbourhood.h"
#include "tests/support/described_weights.h"
#include "tests/support/recording_random.h"
#include "tests/support/statistics.h"

namespace orvik::generation {
namespace {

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
    for (int cell = 0; cell < kGridCells; ++cell)
        anchor[cell] = testing::anchorShare(cell);
    for (int d = 0; d <= 8; ++d)
        direction[d] = testing::partsOf(d, 0, 8) / 16.0;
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
    testing::expectFrequencies(pairs, testing::symbolPairShares("abcd"), kPairs);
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
        testing::expectFrequencies(paired, testing::symbolPairShares("abcd"), trials);

        choices.evenLines("abc", none, lines.data(), length, count, "\n",
                          [](const char*, unsigned) { return true; });
        const auto [even, evenTrials] = pairsOf(lines);
        testing::expectUniform(even, 9, evenTrials);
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

// What a probe counts in the lines a table gives: the bytes at `at` of each line, an offset of a
// line's length or more being in the next line, and what they follow: equally likely values
// over so many cells, or these weights.
struct Probe {
    std::size_t table;
    std::vector<std::size_t> at;
    std::variant<std::size_t, std::map<std::string, double>> expected;
};

// Lines drawn through tables that show one thing each (the anchor's cell, the step value, the
// column with the case or the step), `count` lines of `length` bytes for each table, in the
// order of the draws the row describes.
struct Drawn {
    const char* what;
    std::size_t count, length;
    bool endsLines;  // each line ends in a line break
    std::function<std::vector<std::string>()> draw;
    std::vector<Probe> probes;
};

// The draws are independent wherever two of them meet, and each follows its weights: the
// anchors the column and row weights, their pairs the products, the steps even values of five
// bits with the case and four without. Groups one at a time, their steps drawn together (2 and
// 4 steps) or one by one (7): the anchor, the last two steps, the column with the case of two
// steps. Cased lines of five groups of three and a tail of one: two steps of a pair, a pair and
// the single step after it, one group and the next; the tail's step; neighbouring groups'
// anchors. Uncased lines, three groups a word, then two with the tail: two steps of a pair, a
// pair and the step after it, the last step of one group and the first of the next in the same
// word and in the next, the tail's step after a group's, the last step of a line and the first
// of the next; the anchors of neighbouring groups in a word, across words and to the tail, and
// a group's anchor with its own first step.
TEST(CompactChoices, DrawStepsAndAnchorsIndependently) {
    const std::vector<char> anchors = testing::anchorTable(), steps = testing::stepTable();
    const std::vector<char> columnAndCase = testing::tableShowing(
        [](int a, int v) { return '0' + a % kGridColumns + (v & kStepUpper ? 10 : 0); });
    const std::vector<char> columnAndStep =
        testing::tableShowing([](int a, int v) { return '0' + a % kGridColumns + 10 * (v % 4); });

    std::map<std::string, double> anchor, columnCase, columnStep;
    for (int cell = 0; cell < kGridCells; ++cell)
        anchor[std::string(1, static_cast<char>('0' + cell))] = testing::anchorShare(cell);
    for (int column = 1; column <= kGridColumns; ++column) {
        const char c = static_cast<char>('0' + column - 1);
        for (const int first : {0, 10}) {
            for (const int second : {0, 10})
                columnCase[std::string{static_cast<char>(c + first),
                                       static_cast<char>(c + second)}] =
                    testing::columnShare(column) / 4;
        }
        for (int step = 0; step < 4; ++step)
            columnStep[std::string(1, static_cast<char>(c + 10 * step))] =
                testing::columnShare(column) / 4;
    }
    const std::map<std::string, double> anchorPairs = testing::anchorPairShares();
    const std::size_t kCased = kStepValues * kStepValues, kUncased = kStepUpper * kStepUpper;

    constexpr std::size_t kTrials = 200'000, kLine = 5 * 3 + 1 + 1;
    SecureRandom groupRandom(testing::testKey(33));
    CompactChoices groupChoices(groupRandom);
    // One group at a time through each table in turn.
    const auto groupsOf = [&](int size) {
        return [&, size] {
            const auto n = static_cast<std::size_t>(size);
            std::vector<std::string> lines(3, std::string(kTrials * n, ' '));
            for (std::size_t i = 0; i < kTrials; ++i) {
                for (const auto* table : {&anchors, &steps, &columnAndCase}) {
                    const auto t = static_cast<std::size_t>(table == &anchors ? 0
                                                            : table == &steps ? 1
                                                                              : 2);
                    groupChoices.groups(table->data(), lines[t].data() + i * n, 1, size, true);
                }
            }
            return lines;
        };
    };
    const auto groupProbes = [&](std::size_t size) {
        return std::vector<Probe>{
            {0, {0}, anchor}, {1, {size - 2, size - 1}, kCased}, {2, {0, 1}, columnCase}};
    };
    // Whole lines through each table, one batch a table, with `choices` in turn.
    const auto linesOf = [&](const std::vector<CompactChoices*>& choices,
                             const std::vector<const std::vector<char>*>& tables, bool withCase) {
        std::vector<std::string> lines;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            lines.emplace_back(kTrials * kLine, ' ');
            EXPECT_EQ(choices[t % choices.size()]->neighbourhoodLines(
                          tables[t]->data(), lines.back().data(), kTrials, "\n", 5, 3, 1, withCase),
                      lines.back().size());
        }
        return lines;
    };
    SecureRandom casedRandom(testing::testKey(36)), uncasedRandom(testing::testKey(38));
    CompactChoices casedSteps(casedRandom), casedAnchors(casedRandom), uncased(uncasedRandom);

    const Drawn rows[] = {
        {"groups of 2", kTrials, 2, false, groupsOf(2), groupProbes(2)},
        {"groups of 4", kTrials, 4, false, groupsOf(4), groupProbes(4)},
        {"groups of 7", kTrials, 7, false, groupsOf(7), groupProbes(7)},
        {"cased lines",
         kTrials,
         kLine,
         true,
         [&] {
             return linesOf({&casedSteps, &casedAnchors}, {&steps, &anchors}, true);
         },
         {{0, {0, 1}, kCased},
          {0, {4, 5}, kCased},
          {0, {8, 9}, kCased},
          {0, {15}, std::size_t{kStepUpper}},
          {1, {2, 3}, anchorPairs}}},
        {"uncased lines",
         kTrials,
         kLine,
         true,
         [&] {
             return linesOf({&uncased}, {&steps, &anchors, &columnAndStep}, false);
         },
         {{0, {0, 1}, kUncased},
          {0, {1, 2}, kUncased},
          {0, {2, 3}, kUncased},
          {0, {8, 9}, kUncased},
          {0, {14, 15}, kUncased},
          {0, {15, kLine}, kUncased},
          {1, {0, 3}, anchorPairs},
          {1, {6, 9}, anchorPairs},
          {1, {12, 15}, anchorPairs},
          {2, {3}, columnStep}}},
    };
    for (const Drawn& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<std::string> lines = row.draw();
        if (row.endsLines) {
            for (const std::string& table : lines) {
                std::size_t unended = 0;
                for (std::size_t l = 0; l < row.count; ++l)
                    unended += table[(l + 1) * row.length - 1] != '\n';
                EXPECT_EQ(unended, 0u);
            }
        }
        for (const Probe& probe : row.probes) {
            SCOPED_TRACE(::testing::Message() << "table " << probe.table << " at " << probe.at[0]);
            const std::string& table = lines[probe.table];
            const std::size_t reach = *std::max_element(probe.at.begin(), probe.at.end());
            std::map<std::string, long long> seen;
            long long trials = 0;
            for (std::size_t l = 0; l * row.length + reach < table.size(); ++l, ++trials) {
                std::string key;
                for (const std::size_t at : probe.at)
                    key += table[l * row.length + at];
                ++seen[key];
            }
            if (const auto* cells = std::get_if<std::size_t>(&probe.expected))
                testing::expectUniform(seen, *cells, trials);
            else
                testing::expectFrequencies(
                    seen, std::get<std::map<std::string, double>>(probe.expected), trials);
        }
    }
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

}  // namespace
}  // namespace orvik::generation
