// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/neighbourhood.h"

#include <algorithm>

#include "generation/strength/guesses.h"
#include "generation/strength/strength.h"

namespace orvik::generation {

NeighbourhoodBuilder::NeighbourhoodBuilder(const KeyGrid& grid,
                                           const NeighbourhoodSettings& settings, bool upper)
    : settings_(settings),
      upper_(upper),
      groups_(settings.group > 0 && settings.length > 0 ? settings.length / settings.group : 0),
      steps_(grid, settings.radius) {}

Strength NeighbourhoodBuilder::strength() const {
    return neighbourhoodStrength(steps_, settings_, upper_);
}

Figures NeighbourhoodBuilder::figures() const {
    const Strength entropy = strength();
    return {entropy, neighbourhoodGuesses(steps_, settings_, upper_, entropy.bits)};
}

void NeighbourhoodBuilder::build(Draws& draws, std::string& password) const {
    DescribedChoices choices(draws);
    build(choices, password);
}

std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws) {
    std::string password;
    NeighbourhoodBuilder(grid, settings, upper).build(draws, password);
    return password;
}

}  // namespace orvik::generation
