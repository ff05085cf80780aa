// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "generation/builders/key_grid.h"
#include "generation/random/encoding.h"

// One neighbourhood step, written once: what each of its values gives from each anchor, and how
// likely each anchor and each value is. The builder looks its symbols up here, and every figure
// of its distribution (strength/) counts on the same tables and weights, so that the figures are
// by construction those of what is built.
//
// The weights are the exact ones of orvik-gen's choices: an anchor is one of kAnchorValues
// equally likely values, read off by kAnchorCells (encoding.h); a step is one of its equally
// likely values, four bits, with the case a fifth (kStepValues with uppercase, kStepUpper
// without). The window's described draws meet them within 2^-24.
namespace orvik::generation {

// What a step is drawn for: a group's symbol, without or with its case, or the tail's.
enum class StepPart { Group, CasedGroup, Tail };
constexpr StepPart groupPart(bool upper) {
    return upper ? StepPart::CasedGroup : StepPart::Group;
}

class StepModel {
  public:
    // `grid` is read only here.
    StepModel(const KeyGrid& grid, std::uint8_t radius);

    // A group's symbol of each step value from each anchor, kStepValues an anchor, row by row
    // of anchors: the cell the step lands on (a blank for an empty cell), uppercased where
    // the step's case bit says so and the symbol is a letter.
    const char* groupTables() const { return group_[0].data(); }
    // The symbols of the step values that `part` draws from the anchor `cell`, one a value: a
    // cased group's all kStepValues, an uncased group's the kStepUpper that leave the case
    // alone, and the tail's kStepUpper, each the cell's symbol unchanged, '\0' for an empty
    // cell (which adds nothing).
    std::span<const char> steps(int cell, StepPart part) const {
        const auto at = static_cast<std::size_t>(cell);
        if (part == StepPart::Tail)
            return tail_[at];
        return {group_[at].data(),
                static_cast<std::size_t>(part == StepPart::CasedGroup ? kStepValues : kStepUpper)};
    }

    // Whether the tail's steps give what an uncased group's do: always on a filled grid.
    bool tailsAsGroups() const { return tailsAsGroups_; }

    // How likely an anchor draw is to give `cell`.
    static double anchorProbability(int cell) {
        return static_cast<double>(kAnchorWeights[static_cast<std::size_t>(cell)]) /
               static_cast<double>(kAnchorValues);
    }

  private:
    std::array<std::array<char, kStepValues>, kGridCells> group_{};
    std::array<std::array<char, kStepUpper>, kGridCells> tail_{};
    bool tailsAsGroups_ = true;  // no step lands on an empty cell
};

}  // namespace orvik::generation
