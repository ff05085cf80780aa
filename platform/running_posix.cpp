// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/running.h"

namespace orvik::platform {

void announceRunning(std::string_view) {}

}  // namespace orvik::platform
