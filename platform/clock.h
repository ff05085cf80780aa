// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ctime>

namespace orvik::platform {

// The time of day, the one thing the generator's reseeds take from the clock.
class Clock {
  public:
    virtual ~Clock() = default;
    // Whole seconds since local midnight, 0 to 86399.
    virtual std::uint32_t secondsOfDay() const = 0;
};

// The local time of day of `time`, thread-safe.
std::tm localTime(std::time_t time);

class SystemClock final : public Clock {
  public:
    std::uint32_t secondsOfDay() const override;

  private:
    // A password takes over a thousand reseeds within one second; the local-time conversion is
    // done once per second, not once per reseed.
    mutable std::time_t cachedTime_ = -1;
    mutable std::uint32_t cachedSeconds_ = 0;
};

}  // namespace orvik::platform
