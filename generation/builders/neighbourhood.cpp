// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/neighbourhood.h"

namespace orvik::generation {

// The shape and step tables are worked out here once: length 14 in groups of 4 gives 3 groups and
// a tail of 2.
NeighbourhoodBuilder::NeighbourhoodBuilder(const KeyGrid& grid,
                                           const NeighbourhoodSettings& settings, bool upper)
    : settings_(settings), upper_(upper), shape_(settings.shape()), steps_(grid, settings.radius) {}

void NeighbourhoodBuilder::build(Draws& draws, std::string& password) const {
    DescribedChoices choices(draws);
    build(choices, password);
}

std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws) {
    std::string password;
    // Each call makes the step tables anew for every anchor; for many passwords, one builder kept
    // saves that work.
    NeighbourhoodBuilder(grid, settings, upper).build(draws, password);
    return password;
}

}  // namespace orvik::generation
