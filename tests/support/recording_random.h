// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generation/random/random.h"
#include "platform/clock.h"

namespace orvik::testing {

// Records every reseed ("R") and draw ("D") in order. Draws come from a script, or from
// another generator when one is given.
class RecordingRandom final : public generation::RandomSource {
  public:
    explicit RecordingRandom(std::vector<float> script) : script_(std::move(script)) {}
    explicit RecordingRandom(generation::RandomSource& inner) : inner_(&inner) {}

    void reseed(std::uint32_t secondsOfDay) override {
        events += 'R';
        reseedTimes.push_back(secondsOfDay);
        if (inner_)
            inner_->reseed(secondsOfDay);
    }

    float draw() override {
        events += 'D';
        if (inner_)
            return inner_->draw();
        if (next_ >= script_.size()) {
            ADD_FAILURE() << "draw " << next_ + 1 << " is beyond the script of " << script_.size();
            return 0.0f;
        }
        return script_[next_++];
    }

    // 64 bits: the inner generator's, or those of the next three scripted draws, 24 each.
    std::uint64_t drawBits() override {
        events += 'B';
        if (inner_)
            return inner_->drawBits();
        std::uint64_t bits = 0;
        for (int i = 0; i < 3; ++i) {
            if (next_ >= script_.size()) {
                ADD_FAILURE() << "draw " << next_ + 1 << " is beyond the script of "
                              << script_.size();
                return bits;
            }
            const auto value =
                static_cast<std::uint64_t>(script_[next_++] * generation::kDrawSteps);
            bits |= value << (24 * i);
        }
        return bits;
    }

    bool scriptUsedUp() const { return next_ == script_.size(); }

    std::string events;
    std::vector<std::uint32_t> reseedTimes;

  private:
    std::vector<float> script_;
    std::size_t next_ = 0;
    generation::RandomSource* inner_ = nullptr;
};

class FixedClock final : public platform::Clock {
  public:
    explicit FixedClock(std::uint32_t seconds = 43200) : seconds(seconds) {}
    std::uint32_t secondsOfDay() const override { return seconds; }
    std::uint32_t seconds;
};

// Draws that land exactly on a rounded value, away from any tie.
inline float directionDraw(int d) {
    return d == 8 ? 0.99f : static_cast<float>(d) / 8.0f;
}
inline float columnDraw(int column) {
    return static_cast<float>(column - 1) / 9.0f + 1e-4f;
}
inline float rowDraw(int row) {
    return static_cast<float>(row - 1) / 3.0f + 1e-4f;
}
inline float upperDraw(bool upper) {
    return upper ? 0.5f : 0.1f;
}

// A fixed key for reproducible statistics.
inline generation::SecureRandom::Key testKey(std::uint8_t seed) {
    generation::SecureRandom::Key key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return key;
}

}  // namespace orvik::testing
