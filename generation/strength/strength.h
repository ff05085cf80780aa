// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "generation/builders/builder_settings.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/step_model.h"

// How hard a password of the builders is to guess: the entropy, in bits, of the builder's own
// output distribution for the given settings with CompactChoices (as orvik-gen builds), the
// generator's bits assumed uniform and independent. It says nothing about a password seen.
// Counted on the builders' own models (the step model, the set), never the other way round.
namespace orvik::generation {

// Exact: length times the entropy of one symbol of the set, whose last symbol has half weight.
double charsetStrength(std::int16_t length, const CharsetOptions& options);

struct Strength {
    double bits = 0;
    bool exact = false;  // false when `bits` is a lower bound
};

// How many symbol sequences of one group the neighbourhood figure may enumerate; beyond it the
// figure becomes a lower bound. A few milliseconds of work.
inline constexpr std::uint64_t kStrengthEnumeration = 1u << 20;

// The neighbourhood build's entropy: exact when every group can be enumerated within
// `enumeration` sequences, otherwise a lower bound. `model` is the steps at the settings'
// radius; the grid, when given, must have been filled.
Strength neighbourhoodStrength(const StepModel& model, const NeighbourhoodSettings& settings,
                               bool upper, std::uint64_t enumeration = kStrengthEnumeration);
Strength neighbourhoodStrength(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, std::uint64_t enumeration = kStrengthEnumeration);

}  // namespace orvik::generation
