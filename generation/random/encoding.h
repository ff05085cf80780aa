// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// How the builders' choices are numbered, which both kinds of choices (choices.h,
// compact_choices.h) hand out and the step model (builders/step_model.h) weighs: an anchor is a
// cell of the key grid, a step one of 32 values, and each choice's first and last outcome has
// half the weight of the others.
namespace orvik::generation {

// The key grid: four rows of ten keys.
inline constexpr int kGridRows = 4;
inline constexpr int kGridColumns = 10;
inline constexpr int kGridCells = kGridRows * kGridColumns;

// A step draws one of this many directions, 0 to 8.
inline constexpr int kDirections = 9;

// An anchor as the builders' tables index it: its cell, row by row.
constexpr int anchorCell(int column, int row) {
    return (row - 1) * kGridColumns + column - 1;
}

// Of the 2m - 2 values of a choice of m outcomes read two to one but for its ends, the outcome of
// value v: the first and the last outcome have one value each, every other two.
constexpr unsigned pairedValue(unsigned v) {
    return (v + 1) >> 1;
}

// A step as the builders' tables index it, 0 to 31: the low four bits are one of the sixteen
// values of its direction, read two to one (pairedValue); bit 4 says whether the symbol is
// uppercased.
inline constexpr int kStepValues = 32, kStepUpper = 16;
constexpr int stepDirection(unsigned step) {
    return static_cast<int>(pairedValue(step & (kStepUpper - 1)));
}
// Without branches: both are random draws, so a branch on either would often be mispredicted
// (the case half the time), at more cost than the rest of a step.
constexpr unsigned stepOf(int direction, bool upper) {
    const auto d = static_cast<unsigned>(direction);
    return (2u * d - unsigned{d != 0}) | (unsigned{upper} * unsigned{kStepUpper});
}

// The values an exact choice reads each outcome off: 18 for the ten columns, 6 for the four
// rows, 16 for the nine directions.
inline constexpr unsigned kColumnValues = 2 * kGridColumns - 2, kRowValues = 2 * kGridRows - 2,
                          kDirectionValues = 2 * kDirections - 2;
// An anchor is one of these, a column value and a row value.
inline constexpr unsigned kAnchorValues = kColumnValues * kRowValues;

// The anchor's cell of each of its values.
inline constexpr auto kAnchorCells = [] {
    std::array<std::uint8_t, kAnchorValues> cells{};
    for (unsigned v = 0; v < cells.size(); ++v) {
        cells[v] = static_cast<std::uint8_t>(
            anchorCell(static_cast<int>(pairedValue(v % kColumnValues)) + 1,
                       static_cast<int>(pairedValue(v / kColumnValues)) + 1));
    }
    return cells;
}();

// How many of the kAnchorValues values give each cell: 1, 2 or 4.
inline constexpr auto kAnchorWeights = [] {
    std::array<std::uint8_t, kGridCells> weights{};
    for (const std::uint8_t cell : kAnchorCells)
        ++weights[cell];
    return weights;
}();

// The product of `count` digits of `values` values each, times `times`: how many values a word
// holds as their digits; 0 where it reaches 2^64.
constexpr std::uint64_t digitsProduct(std::uint64_t values, int count, std::uint64_t times = 1) {
    std::uint64_t product = times;
    for (int i = 0; i < count; ++i) {
        if (product > ~std::uint64_t{0} / values)
            return 0;
        product *= values;
    }
    return product;
}

// Lemire's rule, which every exact choice follows: a choice of `values` outcomes from k random
// bits x takes the high part of x * values, unless its low part is below 2^k mod values, and
// then k fresh bits. Each outcome is so reached by exactly floor(2^k / values) values of x.
// This is that remainder, 2^k mod values, for 1 <= k <= 64.
constexpr std::uint64_t thrownAway(std::uint64_t values, int bits = 64) {
    const std::uint64_t span = bits == 64 ? 0 : std::uint64_t{1} << bits;  // 2^k mod 2^64
    return (span - values) % values;
}

}  // namespace orvik::generation
