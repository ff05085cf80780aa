// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/strength/guess_classes.h"

#include <optional>

namespace orvik::generation::guessing {

Log2Guesses figuresOf(std::span<const Class> classes, Rounding rounding, double dropped) {
    const double target = kTenth - dropped;
    double log2Before = -kInfinity;  // log2 S
    double log2G = -kInfinity;
    double mass = 0;
    std::optional<double> log2Tenth;
    for (const Class& c : classes) {
        if (c.log2Count == -kInfinity)
            continue;
        const double log2Mass = c.log2P + c.log2Count;
        const double log2Half = log2Add(c.log2Count, 0) - 1;  // (c + 1) / 2
        log2G = log2Add(log2G, log2Mass + log2Add(log2Before, log2Half));
        if (!log2Tenth) {
            const double m = std::exp2(log2Mass);
            if (mass + m >= target) {
                // The crossing lies r / p into the class, S + r / p passwords in.
                const double log2Into = std::log2(std::max(target - mass, 0.0)) - c.log2P;
                const double log2At = log2Add(log2Before, log2Into);
                log2Tenth = log2At < std::log2(kWhole)
                                ? std::log2(wholeAbove(std::exp2(log2At), rounding))
                                : log2At;
            }
            mass += m;
        }
        log2Before = log2Add(log2Before, c.log2Count);
    }
    // Short of the tenth only by rounding: then every password is needed.
    return {std::max(log2G, 0.0), std::max(log2Tenth.value_or(log2Before), 0.0)};
}

}  // namespace orvik::generation::guessing
