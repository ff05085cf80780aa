// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/choice.h"
#include "cli/shown.h"

#include <variant>

#include "generation/conversions.h"
#include "generation/length_rule.h"
#include "platform/files.h"
#include "settings/settings_file.h"

namespace orvik::cli {
namespace {

// The seven settings as the window's controls hold them, at their design-time values.
struct Controls {
    std::int32_t orvik = 1, ur = 0, dig = 1, ssim = 1;
    std::string pwdLen = "6", radius = "1", group = "3";
};

std::string_view keyOf(generation::Field field) {
    switch (field) {
        case generation::Field::Length:
            return "PWDLEN";
        case generation::Field::Radius:
            return "RADIUS";
        case generation::Field::Group:
            return "GROUP";
    }
    return {};
}

// The settings file's values over the design-time ones, with the window's rules. A key the
// file lacks keeps its design-time value, so that a file of one key is enough.
settings::LoadResult readSettingsFile(const std::string& path, std::string_view separator,
                                      Controls& controls, std::vector<std::string>& warnings) {
    auto check = [&separator](std::int32_t& box, const std::string& text) {
        // A value no box can show keeps the design-time value, as in the window.
        if (const auto value = generation::checkBoxValue(text, separator))
            box = *value;
    };
    return settings::loadSettings(path, [&](settings::Setting setting,
                                            const std::optional<std::string>& found) {
        if (!found)
            return;
        const std::string& value = *found;
        switch (setting) {
            case settings::Setting::Orvik:
                return check(controls.orvik, value);
            case settings::Setting::UR:
                return check(controls.ur, value);
            case settings::Setting::Dig:
                return check(controls.dig, value);
            case settings::Setting::SSim:
                return check(controls.ssim, value);
            case settings::Setting::PwdLen: {
                const auto settled = generation::settleLengthText(value, separator);
                if (settled.refused)
                    warnings.push_back(shown(path) +
                                       ": PWDLEN: " + std::string(generation::kLengthRuleMessage) +
                                       ", взята длина 6");
                controls.pwdLen = settled.text;
                return;
            }
            case settings::Setting::Radius:
                controls.radius = value;
                return;
            case settings::Setting::Group:
                controls.group = value;
                return;
        }
    });
}

// Options were checked when parsed, so they override as they are.
void applyOptions(const Options& options, Controls& controls) {
    if (options.length)
        controls.pwdLen = std::to_string(*options.length);
    if (options.radius)
        controls.radius = std::to_string(*options.radius);
    if (options.group)
        controls.group = std::to_string(*options.group);
    if (options.mode)
        controls.orvik = *options.mode == Mode::Neighbourhood ? 1 : 0;
    if (options.upper)
        controls.ur = *options.upper;
    if (options.digits)
        controls.dig = *options.digits;
    if (options.specials)
        controls.ssim = *options.specials;
}

// What the window's builders would make of the controls; the field that does not convert.
std::variant<Choice, generation::Field> choose(Controls controls, std::string_view separator) {
    Choice choice;
    choice.mode = controls.orvik != 0 ? Mode::Neighbourhood : Mode::Charset;
    choice.upper = controls.ur != 0;
    choice.digits = controls.dig != 0;
    choice.special = controls.ssim != 0;
    if (choice.mode == Mode::Charset) {
        // The length rule has left a number from 1 to 999.
        choice.length = *generation::lengthFromText(controls.pwdLen, separator);
        return choice;
    }
    if (generation::groupExceedsLength(controls.pwdLen, controls.group, separator))
        controls.group = controls.pwdLen;
    const auto read = generation::readNeighbourhoodSettings(controls.pwdLen, controls.radius,
                                                            controls.group, separator);
    if (const auto* field = std::get_if<generation::Field>(&read))
        return *field;
    const auto& settings = std::get<generation::NeighbourhoodSettings>(read);
    choice.length = settings.length;
    choice.radius = settings.radius;
    choice.group = settings.group;
    return choice;
}

}  // namespace

Resolution resolveChoice(const Options& options, const std::string& settingsFile,
                         std::string_view separator) {
    Resolution result;
    auto fail = [&result](Resolution::Status status, std::string message) {
        result.status = status;
        result.error = std::move(message);
        return result;
    };

    const std::string path = options.settingsFile.value_or(settingsFile);
    Controls controls;
    const settings::LoadResult loaded =
        readSettingsFile(path, separator, controls, result.warnings);
    // Beside the program no file is no news; a file named by the user must be a settings file.
    if (options.settingsFile && loaded.status == settings::LoadResult::Status::Missing)
        return fail(Resolution::Status::BadSettings,
                    "--settings: нет такого файла: " + shown(path));
    if (loaded.refused()) {
        // A folder or a pipe named by the user is a usage mistake; a file that fails is not.
        const bool named = options.settingsFile && !platform::isPlainFile(path);
        return fail(named ? Resolution::Status::BadSettings : Resolution::Status::ReadFailed,
                    shown(path) + ": настройки не прочитаны: " + loaded.error);
    }
    applyOptions(options, controls);

    auto chosen = choose(controls, separator);
    if (const auto* field = std::get_if<generation::Field>(&chosen)) {
        // Only the file can hold a text that does not convert.
        return fail(Resolution::Status::BadSettings,
                    shown(path) + ": " + std::string(keyOf(*field)) + ": " +
                        std::string(generation::fieldMessage(*field)));
    }
    result.choice = std::get<Choice>(std::move(chosen));
    return result;
}

}  // namespace orvik::cli
