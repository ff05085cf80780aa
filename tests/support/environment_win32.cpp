// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32.h"
#include "tests/support/environment.h"

namespace orvik::testing {

using platform::win32::toUtf8;
using platform::win32::toWide;

// The system's own environment block, which the platform layer reads with the wide API.
std::optional<std::string> variable(const std::string& name) {
    const std::wstring wide = toWide(name);
    const DWORD length = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring value(length, L'\0');
    value.resize(GetEnvironmentVariableW(wide.c_str(), value.data(), length));
    return toUtf8(value);
}

void setVariable(const std::string& name, const std::optional<std::string>& value) {
    SetEnvironmentVariableW(toWide(name).c_str(), value ? toWide(*value).c_str() : nullptr);
}

}  // namespace orvik::testing
