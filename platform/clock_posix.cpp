// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

namespace orvik::platform {

std::tm localTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace orvik::platform
