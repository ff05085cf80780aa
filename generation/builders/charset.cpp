// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/charset.h"

#include <algorithm>
#include <string_view>

#include "generation/random/compact_choices.h"
#include "generation/strength/guesses.h"
#include "generation/strength/strength.h"

namespace orvik::generation {

std::string symbolSet(const CharsetOptions& options) {
    std::string set;
    for (const CharsetRun& run : kCharsetRuns) {
        if (run.chosen(options))
            set += run.symbols;
    }
    return set;
}

Strength CharsetBuilder::strength() const {
    return {charsetStrength(length_, options_), true};
}

Figures CharsetBuilder::figures() const {
    return {strength(), charsetGuesses(length_, options_)};
}

void CharsetBuilder::build(Draws& draws, std::string& password) const {
    DescribedChoices choices(draws);
    build(choices, password);
}

std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws) {
    std::string password;
    CharsetBuilder(length, options).build(draws, password);
    return password;
}

}  // namespace orvik::generation
