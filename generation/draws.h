#pragma once

#include "generation/conversions.h"
#include "generation/random.h"
#include "platform/clock.h"

namespace orvik::generation {

// The generator together with the clock its reseeds read, and whether it has been reseeded
// since it was made (the character-set builder seeds it once when nothing has).
class Draws {
  public:
    Draws(RandomSource& source, const platform::Clock& clock) : source_(source), clock_(clock) {}

    // Reseed from the current time of day.
    void reseed() {
        source_.reseed(clock_.secondsOfDay());
        reseeded_ = true;
    }
    float draw() { return source_.draw(); }
    bool reseeded() const { return reseeded_; }

  private:
    RandomSource& source_;
    const platform::Clock& clock_;
    bool reseeded_ = false;
};

// A draw u scaled as u * scale + offset, rounded half to even into 8 bits. A float times a small
// integer plus one is exact in a double, and the scales used keep the result in 0 to 255, so
// the rounding needs no sign or range handling: adding 2^52 leaves no bits below the point.
inline std::uint8_t scaleDraw(float u, double scale, double offset = 0) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    const double scaled = static_cast<double>(u) * scale + offset;
    return static_cast<std::uint8_t>((scaled + kTwoTo52) - kTwoTo52);
}

inline std::uint8_t scaledDraw(Draws& draws, double scale, double offset = 0) {
    return scaleDraw(draws.draw(), scale, offset);
}

}  // namespace orvik::generation
