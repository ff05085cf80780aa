// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/figures.h"

namespace orvik::generation {

Strength strengthOf(const NeighbourhoodBuilder& builder) {
    return neighbourhoodStrength(builder.steps(), builder.settings(), builder.upper());
}

Strength strengthOf(const CharsetBuilder& builder) {
    const double bits =
        charsetStrength(static_cast<std::int16_t>(builder.length()), builder.options());
    return {bits, bits};
}

Strength strengthOf(const RulesBuilder& builder) {
    const double bits = builder.count().log2();
    return {bits, bits};
}

Figures figuresOf(const NeighbourhoodBuilder& builder) {
    const Strength entropy = strengthOf(builder);
    return {entropy, neighbourhoodGuesses(builder.steps(), builder.settings(), builder.upper(),
                                          entropy.bits)};
}

Figures figuresOf(const CharsetBuilder& builder) {
    return {strengthOf(builder),
            charsetGuesses(static_cast<std::int16_t>(builder.length()), builder.options())};
}

Figures figuresOf(const RulesBuilder& builder) {
    return {strengthOf(builder), evenGuesses(builder.count())};
}

}  // namespace orvik::generation
