// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "settings/profile.h"

namespace orvik::testing {

using KeyValues = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The design-time profile but for the keys given, set as a load sets them from those texts.
inline settings::Profile profileWith(KeyValues changes, std::string_view decimalSeparator = ".") {
    settings::Profile profile = settings::designTimeProfile();
    for (const settings::SettingRow& row : settings::kSettings) {
        for (const auto& [key, text] : changes) {
            if (key == row.key)
                settings::setFromText(profile, row, text, decimalSeparator);
        }
    }
    return profile;
}

// A settings file as a save of the design-time values writes it, every key of the table in its
// order and section, but for the keys given, which hold the values given (a key given twice
// takes the last).
inline std::string settingsWith(KeyValues changes = {}) {
    std::string file;
    std::string_view section;
    for (const settings::SettingRow& row : settings::kSettings) {
        if (row.section != section) {
            section = row.section;
            file.append("[").append(section).append("]\r\n");
        }
        std::string_view value = row.designTime;
        for (const auto& [key, changed] : changes) {
            if (key == row.key)
                value = changed;
        }
        file.append(row.key).append("=").append(value).append("\r\n");
    }
    return file;
}

}  // namespace orvik::testing
