#pragma once

#include <cstdint>
#include <string>

#include "generation/draws.h"

namespace orvik::generation {

struct CharsetOptions {
    bool digits = false;   // "1234567890"
    bool special = false;  // 22 special characters
    bool upper = false;    // the capitals of the lowercase run
};

// The lowercase run "qwerty…bnm", then each run whose option is on, in the order digits,
// special characters, capitals.
std::string symbolSet(const CharsetOptions& options);

// The position 1 to n in the set that a draw u gives, or 0 when the draw must be made again:
// n * u rounded half to even, which leaves the last position only half an interval.
int charsetPosition(int n, float u);

// `length` symbols drawn independently from the set, the last symbol of the set at half the
// weight of the others. Reseeds only once, before the first draw, when nothing has reseeded
// the generator yet.
std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws);

}  // namespace orvik::generation
