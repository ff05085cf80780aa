// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

namespace orvik::platform {

std::uint32_t SystemClock::secondsOfDay() const {
    const std::time_t now = std::time(nullptr);
    if (now == cachedTime_)
        return cachedSeconds_;
    const std::tm local = localTime(now);
    // A leap second (tm_sec 60) folds onto the last second of its minute.
    const int seconds =
        local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec > 59 ? 59 : local.tm_sec);
    cachedTime_ = now;
    cachedSeconds_ = static_cast<std::uint32_t>(seconds);
    return cachedSeconds_;
}

}  // namespace orvik::platform
