// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/step_model.h"

#include <string>

#include "base/ascii.h"

namespace orvik::generation {

StepModel::StepModel(const KeyGrid& grid, std::uint8_t radius) {
    // The window makes a builder, and so a model, for every password: each of the nine
    // directions is worked out once, and the 32 steps copy them.
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            const auto anchor = static_cast<std::size_t>(anchorCell(column, row));
            std::array<const std::string*, kDirections> landing{};
            for (int d = 0; d < kDirections; ++d) {
                const KeyPosition to = neighbourPosition(radius, static_cast<std::uint8_t>(column),
                                                         static_cast<std::uint8_t>(row), d);
                landing[static_cast<std::size_t>(d)] = &grid[to.row - 1][to.column - 1];
            }
            for (unsigned step = 0; step < kStepUpper; ++step) {
                const std::string& cell = *landing[static_cast<std::size_t>(stepDirection(step))];
                const char symbol = cell.empty() ? ' ' : cell.front();
                tailsAsGroups_ = tailsAsGroups_ && !cell.empty();
                tail_[anchor][step] = cell.empty() ? '\0' : cell.front();
                group_[anchor][step] = symbol;
                group_[anchor][step | kStepUpper] = base::toUpper(symbol);
            }
        }
    }
}

}  // namespace orvik::generation
