// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <utility>

#include "base/rounding.h"

// The figures come from classes of passwords of one probability each, likeliest first, with S_j
// passwords before class j. Summing i * p over a class of c passwords after S gives
//     G = sum over j of p_j * c_j * (S_j + (c_j + 1) / 2),
// and G10 ends in the class where the masses c_j * p_j first reach 0.1. All in log2: 999
// symbols give counts near 2^6400, far beyond a double.
//
// The same sum is a lower bound for "classes" with fractional counts, which the neighbourhood
// bounds use. Let F(k) be the mass of the k likeliest passwords; G = sum over k >= 0 of
// (1 - F(k)). Classes sorted by p, whose masses sum to the whole mass less some dropped mass
// e, with e + F_c(k) >= F(k) for every k (F_c being their cumulative mass, piecewise linear and
// concave in k), give 1 - F(k) >= 1 - e - F_c(k) = g(k), g convex and decreasing down to 0. For a
// convex g the trapezoid over [k, k + 1] is at least its integral, so the sum of g(k) over
// k >= 0 is at least the integral of g over [0, inf) plus g(0) / 2. That integral plus
// (1 - e) / 2 is exactly the sum above, so G is at least it; and G10 is at least the least whole
// k with e + F_c(k) >= 0.1, since F(k) < 0.1 below it.
namespace orvik::generation::guessing {

inline constexpr double kTenth = 0.1;
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A double rounds by 2^-53 at each step; over the sums here, of figures up to some thousands of
// bits, that stays far below this, which is taken off every bound so that rounding cannot lift it
// past the truth.
inline constexpr double kRounding = 1e-9;
// Whole counts below this are exact in a double.
inline constexpr double kWhole = base::kTwoTo52;

inline double log2Add(double a, double b) {
    if (a < b)
        std::swap(a, b);
    if (b == -kInfinity)
        return a;
    return a + std::log1p(std::exp2(b - a)) / std::numbers::ln2;
}

// Passwords of one probability, 2^log2P each, 2^log2Count of them.
struct Class {
    double log2P;
    double log2Count;
};

enum class Rounding { Down, Up };

// The least whole k >= x, moved by rounding's reach toward `rounding`.
inline double wholeAbove(double x, Rounding rounding) {
    const double slack = kRounding * std::max(1.0, x);
    return std::max(1.0, std::ceil(rounding == Rounding::Down ? x - slack : x + slack));
}

struct Log2Guesses {
    double log2Expected = 0;
    double log2Tenth = 0;
};

// G and G10 of classes, likeliest first, of whole counts or (with Rounding::Down) the bounds
// above; `dropped` is the mass the classes leave out.
Log2Guesses figuresOf(std::span<const Class> classes, Rounding rounding, double dropped = 0);

}  // namespace orvik::generation::guessing
