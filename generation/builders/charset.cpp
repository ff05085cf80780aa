// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/builders/charset.h"

#include <algorithm>
#include <string_view>

namespace orvik::generation {

// Symbols follow the order of kCharsetRuns, whatever the options: with digits and upper the set is
// 26 + 10 + 26 = 62 symbols.
std::string symbolSet(const CharsetOptions& options) {
    std::string set;
    for (const CharsetRun& run : kCharsetRuns) {
        if (run.chosen(options))
            set += run.symbols;
    }
    return set;
}

void CharsetBuilder::build(Draws& draws, std::string& password) const {
    // Adapts the draws to the choices that the header's template build takes.
    DescribedChoices choices(draws);
    build(choices, password);
}

std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws) {
    std::string password;
    CharsetBuilder(length, options).build(draws, password);
    return password;
}

}  // namespace orvik::generation
