// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/profile.h"

#include "settings/number_text.h"

namespace orvik::settings {
namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

Profile designTimeProfile() {
    Profile profile;
    for (const SettingRow& row : kSettings)
        setFromText(profile, row, row.designTime, ".");
    return profile;
}

const SettingRow& rowOf(NumberText Profile::*member) {
    for (const SettingRow& row : kSettings) {
        if (row.member == decltype(row.member)(member))
            return row;
    }
    return kSettings[0];  // every member has its row
}

std::string textOf(const Profile& profile, const SettingRow& row) {
    return std::visit(
        Overloaded{[&](NumberText Profile::*number) { return (profile.*number).text; },
                   [&](Check Profile::*check) {
                       return std::to_string(static_cast<int>(profile.*check));
                   }},
        row.member);
}

void setFromText(Profile& profile, const SettingRow& row, std::string_view text,
                 std::string_view separator) {
    std::visit(Overloaded{[&](NumberText Profile::*number) { (profile.*number).text = text; },
                          [&](Check Profile::*check) {
                              if (const auto value = checkBoxValue(text, separator))
                                  profile.*check = static_cast<Check>(*value);
                          }},
               row.member);
}

}  // namespace orvik::settings
