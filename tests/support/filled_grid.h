// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/builders/key_grid.h"

namespace orvik::testing {

inline generation::KeyGrid filledGrid() {
    generation::KeyGrid grid;
    generation::fillKeyGrid(grid);
    return grid;
}

}  // namespace orvik::testing
