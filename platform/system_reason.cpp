// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_reason.h"

namespace orvik::platform {

std::string systemReason(SystemError code) {
    for (const KnownReason& known : knownReasons()) {
        if (known.code == code)
            return std::string(known.text);
    }
    return systemsRussianReason(code).value_or("системная ошибка " + std::to_string(code));
}

}  // namespace orvik::platform
