// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/builders/charset.h"
#include "generation/builders/neighbourhood.h"
#include "generation/rules/rules_builder.h"
#include "generation/strength/guesses.h"
#include "generation/strength/strength.h"

// The strength room: how hard a builder's passwords are to guess, from the builder's own model
// of what it draws: the entropy (strength.h), the guesses from the likeliest down (guesses.h,
// their histograms in histogram.h), and the times they take (search_time.h). The figures are
// functions of a builder, which the recipe visits; no builder knows them.
namespace orvik::generation {

// What a builder tells of its passwords: the entropy, and the guesses, computed from it where
// it takes part.
struct Figures {
    Strength strength;
    Guesses guesses;
};

// The entropy of what each builder builds, counted on the very model it builds from; drawn
// evenly from a site's rules, the logarithm of the number of passwords that keep them.
Strength strengthOf(const NeighbourhoodBuilder& builder);
Strength strengthOf(const CharsetBuilder& builder);
Strength strengthOf(const RulesBuilder& builder);

// The entropy and the guesses of what each builder builds.
Figures figuresOf(const NeighbourhoodBuilder& builder);
Figures figuresOf(const CharsetBuilder& builder);
Figures figuresOf(const RulesBuilder& builder);

}  // namespace orvik::generation
