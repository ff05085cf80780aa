// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/rounding.h"
#include "generation/random/random.h"
#include "platform/clock.h"

namespace orvik::generation {

// The generator together with the clock its reseeds read, and whether it has been reseeded
// since it was made (the character-set builder seeds it once when nothing has).
class Draws {
  public:
    Draws(RandomSource& source, const platform::Clock& clock) : source_(source), clock_(clock) {}

    // Reseed from the current time of day; true when that time is new to this generator, so
    // that what was drawn before came from another state.
    bool reseed() {
        const std::uint32_t seconds = clock_.secondsOfDay();
        source_.reseed(seconds);
        return noteReseed(seconds);
    }
    float draw() { return source_.draw(); }
    std::uint64_t drawBits() { return source_.drawBits(); }
    bool reseeded() const { return reseeded_; }

  private:
    bool noteReseed(std::uint32_t seconds) {
        const bool changed = !reseeded_ || seconds != lastSeconds_;
        reseeded_ = true;
        lastSeconds_ = seconds;
        return changed;
    }

    RandomSource& source_;
    const platform::Clock& clock_;
    bool reseeded_ = false;
    std::uint32_t lastSeconds_ = 0;
};

// The described draws' scales: u * scale + offset, rounded half to even, is a choice.
inline constexpr double kColumnScale = 9, kColumnOffset = 1;  // an anchor's column, 1 to 10
inline constexpr double kRowScale = 3, kRowOffset = 1;        // an anchor's row, 1 to 4
inline constexpr double kDirectionScale = 8;                  // a step's direction, 0 to 8
inline constexpr double kUpperScale = 2;                      // 1: the letter is uppercased

// A draw u scaled as u * scale + offset, rounded half to even into 8 bits. A float times a small
// integer plus one is exact in a double, and the scales used keep the result in 0 to 255, so
// the rounding needs no sign or range handling.
inline std::uint8_t roundScaled(float u, double scale, double offset = 0) {
    return static_cast<std::uint8_t>(
        base::roundSmallHalfEven(static_cast<double>(u) * scale + offset));
}

inline std::uint8_t drawScaled(Draws& draws, double scale, double offset = 0) {
    return roundScaled(draws.draw(), scale, offset);
}

// The position 1 to n (n at most 255) in a set of n symbols that a draw u gives, or 0 when the
// draw must be made again: n * u rounded half to even, which leaves the last position half an
// interval.
inline int setPosition(int n, float u) {
    return roundScaled(u, n);
}

}  // namespace orvik::generation
