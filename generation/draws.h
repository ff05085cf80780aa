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
// integer plus one is exact in a double, and the scales used keep the result below 256.
inline std::uint8_t scaledDraw(Draws& draws, double scale, double offset = 0) {
    return static_cast<std::uint8_t>(
        roundHalfEven(static_cast<double>(draws.draw()) * scale + offset));
}

}  // namespace orvik::generation
