// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "base/natural.h"
#include "generation/builders/builder_settings.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/step_model.h"
#include "generation/strength/guess_classes.h"

// How many guesses an attacker needs who knows the settings and so the builder's own
// distribution (orvik-gen's exact weights, which the window's draws meet within 2^-24), and
// tries the passwords from the likeliest down. With p_1 >= p_2 >= ... the probabilities of the
// passwords the builder can make (a password that different draws make counts once, with the
// sum of their probabilities):
//   the min-entropy  -log2 p_1;
//   G, the expected number of guesses, sum of i * p_i;
//   G10, the guesses that find one password in ten: the least k with p_1 + ... + p_k >= 0.1.
// Each figure is exact, or a proven lower bound: never more than the truth.
namespace orvik::generation {

struct Guesses {
    double minEntropy = 0;  // bits, exactly
    // log2 G and log2 G10 are each bounded from both sides, never above the truth and never
    // below it; where the two meet the figure is exact.
    double log2Expected = 0, log2ExpectedUpper = 0;
    double log2Tenth = 0, log2TenthUpper = 0;

    bool expectedExact() const { return log2ExpectedUpper <= log2Expected; }
    bool tenthExact() const { return log2TenthUpper <= log2Tenth; }

    static Guesses exactly(double minEntropy, const guessing::Log2Guesses& figures) {
        return {minEntropy, figures.log2Expected, figures.log2Expected, figures.log2Tenth,
                figures.log2Tenth};
    }
};

// Exact: the classes of passwords by how many times they hold the set's last symbol, which
// has half the weight of the others.
Guesses charsetGuesses(std::int16_t length, const CharsetOptions& options);

// `count` passwords, all equally likely (a site's rules): G = (count + 1) / 2 and
// G10 = ceil(count / 10), exactly.
Guesses evenGuesses(const base::Natural& count);

// How much work the neighbourhood figures may do: the multisets of symbols of one group their
// enumeration may visit (those of every size up to the group's, one for each anchor that can
// make it), and the
// products of histogram bins when the groups are put together. Beyond the first the figures are
// bounds; the second sets how close the bounds come.
struct GuessWork {
    double enumeration = 1 << 18;
    double products = 3e6;
};

// Bounds from both sides, which meet while a part can be counted and the histograms' bounds do;
// one lower bound starts from `entropy`, the build's entropy or a lower bound of it
// (neighbourhoodStrength). `model` is the steps at the settings' radius; the grid,
// when given, must have been filled.
Guesses neighbourhoodGuesses(const StepModel& model, const NeighbourhoodSettings& settings,
                             bool upper, double entropy, const GuessWork& work = {});
Guesses neighbourhoodGuesses(const KeyGrid& grid, const NeighbourhoodSettings& settings, bool upper,
                             double entropy, const GuessWork& work = {});

}  // namespace orvik::generation
