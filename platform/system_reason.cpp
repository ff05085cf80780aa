// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_reason.h"

#include "base/said.h"

namespace orvik::platform {

std::string systemReason(SystemError code) {
    for (const KnownReason& known : knownReasons()) {
        if (known.code == code)
            return std::string(base::text(base::said(known.text)));
    }
    const std::string number = std::to_string(code);
    const std::string other = base::filled(base::said("системная ошибка {}"), {number});
    // The system's own words are had in Russian alone.
    if (base::languageInUse() != base::kSourceLanguage)
        return other;
    return systemsRussianReason(code).value_or(other);
}

}  // namespace orvik::platform
