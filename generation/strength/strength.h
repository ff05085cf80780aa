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

// The entropy between two bounds: `bits` never more than it, `upper` never less; equal where it
// is exact.
struct Strength {
    double bits = 0;
    double upper = 0;
    bool exact() const { return upper <= bits; }
};

// How many multisets of one part the neighbourhood figure may count; beyond them the part is
// bounded from both sides. A few milliseconds of work.
inline constexpr std::uint64_t kStrengthEnumeration = 1u << 18;

// The neighbourhood build's entropy: exact when every part can be counted within `enumeration`
// multisets, otherwise between bounds. `model` is the steps at the settings' radius; the grid,
// when given, must have been filled.
Strength neighbourhoodStrength(const StepModel& model, const NeighbourhoodSettings& settings,
                               bool upper, std::uint64_t enumeration = kStrengthEnumeration);
Strength neighbourhoodStrength(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, std::uint64_t enumeration = kStrengthEnumeration);

}  // namespace orvik::generation
