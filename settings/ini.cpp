// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini.h"

#include "platform/text.h"

namespace orvik::settings::INI {

std::optional<std::string> ReadIniValue(std::string_view section, std::string_view key,
                                        const IniDocument& file) {
    std::optional<std::string> value = file.value(section, key);
    if (value)
        value->resize(platform::narrowPrefix(*value, kValueLimit).size());
    return value;
}

std::optional<std::string> GetIniValue(std::string_view section, std::string_view key,
                                       const IniDocument& file) {
    return ReadIniValue(section, key, file);
}

std::int32_t WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                           IniDocument& file) {
    return file.setValue(section, key, value.empty() ? " " : value) ? 1 : 0;
}

std::int32_t ClearIniSection(std::string_view section, IniDocument& file) {
    return file.emptySection(section) ? 1 : 0;
}

}  // namespace orvik::settings::INI
