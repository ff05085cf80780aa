// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/running.h"

#include "platform/win32.h"

namespace orvik::platform {

void announceRunning(std::string_view name) {
    // The handle is never closed: the system closes it, and so ends the announcement, only when
    // the process ends, however it ends.
    CreateMutexW(nullptr, FALSE, win32::toWide(std::string("Local\\").append(name)).c_str());
}

}  // namespace orvik::platform
