// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/fixed_text.h"
#include "base/password_length.h"

// The seven settings the user sets, typed, and the one table that says where the settings file
// keeps each and what it holds at design time. The load, the save, orvik-gen and the tests all
// start from it.
namespace orvik::settings {

// A check box's value: clear, ticked or greyed. Any value but Clear counts as on.
enum class Check : std::int16_t { Clear = 0, Ticked = 1, Greyed = 2 };
constexpr bool isOn(Check value) {
    return value != Check::Clear;
}

// A number field's text, kept as it stands: it is saved whole ("1.5" stays "1.5"), and a text
// that is no number (which only a settings file can bring into the radius and group fields)
// stays until Generate refuses it. It becomes a number only where it is used, in the user's
// locale (generation/recipe/recipe.h). UTF-8.
struct NumberText {
    std::string text;
    bool operator==(const NumberText&) const = default;
};

// A password's length as the length field holds it: 1 to 999, in no more characters than the
// longest has digits.
using base::kLongestLength;
using base::kShortestLength;
inline constexpr int kLengthFieldWidth = static_cast<int>(base::decimalDigits(kLongestLength));

// Whether a text names the range, "от 1 до 999", as the texts that name it are written out for
// the catalogues: they check themselves at compile time.
constexpr bool namesLengthRange(std::string_view text) {
    const auto shortest = base::fixed(" ") + base::decimal<kShortestLength>() + " ";
    const auto longest = base::fixed(" ") + base::decimal<kLongestLength>();
    const std::size_t at = text.find(shortest.view());
    return at != std::string_view::npos && text.find(longest.view(), at) != std::string_view::npos;
}

// The settings as the window's controls hold them.
struct Profile {
    NumberText radius;  // txtOrvikR
    NumberText group;   // txtOrvikG
    Check orvik{};      // chOrvik: on for neighbourhood mode
    NumberText length;  // txtPasswdLen
    Check upper{};      // chUR
    Check digits{};     // chDig
    Check special{};    // chSSim
    bool operator==(const Profile&) const = default;
};

// One setting: its section and key in the settings file, its design-time value as the file
// holds it, and the profile's member for it.
struct SettingRow {
    std::string_view section, key, designTime;
    std::variant<NumberText Profile::*, Check Profile::*> member;
};

// In the order a save writes them.
inline constexpr SettingRow kSettings[] = {
    {"ORVIK", "RADIUS", "1", &Profile::radius},  {"ORVIK", "GROUP", "3", &Profile::group},
    {"ORVIK", "ORVIK", "1", &Profile::orvik},    {"GENERAL", "PWDLEN", "6", &Profile::length},
    {"GENERAL", "UR", "0", &Profile::upper},     {"GENERAL", "DIG", "1", &Profile::digits},
    {"GENERAL", "SSIM", "1", &Profile::special},
};

// Every setting at its design-time value.
Profile designTimeProfile();

// The row of a number field's setting.
const SettingRow& rowOf(NumberText Profile::*member);

// The setting's value as the file holds it: a number field's whole text, a check box's value
// in decimal ("0", "1" or "2").
std::string textOf(const Profile& profile, const SettingRow& row);

// Sets the setting from a text the file holds: a number field takes it whole; a check box the
// 0, 1 or 2 that it rounds to, in the locale of `decimalSeparator`, and keeps its value for any
// other text, which no box can show.
void setFromText(Profile& profile, const SettingRow& row, std::string_view text,
                 std::string_view decimalSeparator);

}  // namespace orvik::settings
