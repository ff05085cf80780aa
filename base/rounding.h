// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

// Rounding half to even, as the settings' number texts and the described draws both round.
namespace orvik::base {

// The least double with no bits below the point: every whole number below it is exact in a
// double, and so is every sum of such numbers that stays below it.
inline constexpr double kTwoTo52 = 0x1p52;

// Round 0 <= value < 2^52 to nearest, ties to even. Adding 2^52 leaves no bits below the point,
// so the hardware's round-to-nearest-even does the rounding (we never build with fast-math,
// which could fold it away).
inline double roundSmallHalfEven(double value) {
    return (value + kTwoTo52) - kTwoTo52;
}

// Round to nearest, ties to even: 0.5 gives 0, 1.5 and 2.5 give 2. Values of 2^52 or more are
// whole already.
inline double roundHalfEven(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < kTwoTo52))
        return value;
    return std::copysign(roundSmallHalfEven(magnitude), value);
}

}  // namespace orvik::base
