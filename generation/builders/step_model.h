// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "generation/random/compact_choices.h"
#include "generation/builders/key_grid.h"

// One neighbourhood step, written once: what each of its values gives from each anchor, and how
// likely each anchor and each value is. The builder looks its symbols up here, and every figure
// of its distribution (strength.h, guesses.h) counts on the same tables and weights, so that the
// figures are by construction those of what is built.
//
// The weights are CompactChoices' exact ones (orvik-gen's): an anchor is one of kAnchorValues
// equally likely values, read off by CompactChoices::kAnchorCells; a step is one of its
// equally likely values, four bits, with the case a fifth (kStepValues with uppercase,
// kStepUpper without). The window's described draws meet them within 2^-24.
namespace orvik::generation {

class StepModel {
  public:
    // `grid` is read only here.
    StepModel(const KeyGrid& grid, std::uint8_t radius);

    // A group's symbol of each step value from each anchor, kStepValues an anchor, row by row
    // of anchors: the cell the step lands on (a blank for an empty cell), uppercased where
    // the step's case bit says so and the symbol is a letter.
    const char* groupTables() const { return group_[0].data(); }
    // The symbols of the step values a group draws from the anchor `cell`, one a value: with
    // `cased` all kStepValues, without it the kStepUpper that leave the case alone.
    std::span<const char> groupSteps(int cell, bool cased) const {
        return {group_[static_cast<std::size_t>(cell)].data(),
                static_cast<std::size_t>(cased ? kStepValues : kStepUpper)};
    }
    // The tail's symbol of each of its kStepUpper step values from `cell`: the cell's symbol
    // unchanged, '\0' for an empty cell (which adds nothing).
    std::span<const char, kStepUpper> tailSteps(int cell) const {
        return std::span<const char, kStepUpper>(tail_[static_cast<std::size_t>(cell)]);
    }

    // Whether the tail's steps give what an uncased group's do: always on a filled grid.
    bool tailsAsGroups() const { return tailsAsGroups_; }

    // How many of the kAnchorValues values of an anchor draw give `cell`: 1, 2 or 4.
    static unsigned anchorWeight(int cell) {
        return kAnchorWeights[static_cast<std::size_t>(cell)];
    }

  private:
    static constexpr auto kAnchorWeights = [] {
        std::array<std::uint8_t, kGridCells> weights{};
        for (const std::uint8_t cell : CompactChoices::kAnchorCells)
            ++weights[cell];
        return weights;
    }();

    std::array<std::array<char, kStepValues>, kGridCells> group_{};
    std::array<std::array<char, kStepUpper>, kGridCells> tail_{};
    bool tailsAsGroups_ = true;  // no step lands on an empty cell
};

}  // namespace orvik::generation
