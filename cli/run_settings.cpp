// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_settings.h"
#include "generation/shown.h"

#include <variant>

#include "generation/length_rule.h"
#include "platform/files.h"
#include "settings/number_text.h"
#include "settings/settings_file.h"

namespace orvik::cli {
namespace {

using generation::shown;

// The key of the field's setting in the settings file.
std::string keyOf(generation::Field field) {
    return std::string(settings::rowOf(generation::settingOf(field)).key);
}

// The settings file's values over the design-time ones, with the window's rules. A key the
// file lacks keeps its design-time value, so that a file of one key is enough.
settings::LoadResult readSettingsFile(const std::string& path, std::string_view separator,
                                      std::vector<std::string>& warnings) {
    settings::LoadResult loaded = settings::loadProfile(
        path, settings::designTimeProfile(), settings::MissingKey::KeepsValue, separator);
    if (loaded.status != settings::LoadResult::Status::Loaded)
        return loaded;
    std::string& length = loaded.profile.length.text;
    const auto settled = generation::settleLengthText(length, separator);
    if (settled.refused)
        warnings.push_back(shown(path) + ": " + keyOf(generation::Field::Length) + ": " +
                           std::string(generation::fieldRange(generation::Field::Length)) +
                           ", взята длина " + settled.text);
    length = settled.text;
    return loaded;
}

settings::Check checkFor(bool on) {
    return on ? settings::Check::Ticked : settings::Check::Clear;
}

// Options were checked when parsed, so they override as they are.
void applyOptions(const Options& options, settings::Profile& profile) {
    if (options.length)
        profile.length.text = std::to_string(*options.length);
    if (options.radius)
        profile.radius.text = std::to_string(*options.radius);
    if (options.group)
        profile.group.text = std::to_string(*options.group);
    if (options.mode)
        profile.orvik = checkFor(*options.mode == Mode::Neighbourhood);
    if (options.upper)
        profile.upper = checkFor(*options.upper);
    if (options.digits)
        profile.digits = checkFor(*options.digits);
    if (options.specials)
        profile.special = checkFor(*options.specials);
}

generation::SetRequest setRequestOf(const Options& options) {
    return {.rules = options.rules,
            .specials = options.specialSet,
            .noLookAlikes = options.noLookAlikes,
            .requireEach = options.requireEach,
            .lengthGiven = options.length.has_value()};
}

}  // namespace

RunSettings resolveRunSettings(const Options& options, const std::string& settingsFile,
                               std::string_view separator, const generation::KeyGrid& grid) {
    RunSettings result;
    auto fail = [&result](RunSettings::Status status, std::string message) {
        result.status = status;
        result.error = std::move(message);
        return std::move(result);
    };

    const std::string path = options.settingsFile.value_or(settingsFile);
    settings::LoadResult loaded = readSettingsFile(path, separator, result.warnings);
    // Beside the program no file is no news; a file named by the user must be a settings file.
    if (options.settingsFile && loaded.status == settings::LoadResult::Status::Missing)
        return fail(RunSettings::Status::BadSettings,
                    "--settings: нет такого файла: " + shown(path));
    if (loaded.refused()) {
        // A folder or a pipe named by the user is a usage mistake; a file that fails is not.
        const bool named = options.settingsFile && !platform::isPlainFile(path);
        return fail(named ? RunSettings::Status::BadSettings : RunSettings::Status::ReadFailed,
                    shown(path) + ": настройки не прочитаны: " + loaded.error);
    }
    applyOptions(options, loaded.profile);
    result.profile = loaded.profile;

    auto made = generation::Recipe::of(result.profile, grid, separator, setRequestOf(options));
    if (const auto* field = std::get_if<generation::Field>(&made)) {
        // Only the file can hold a text that does not convert.
        return fail(RunSettings::Status::BadSettings,
                    shown(path) + ": " + keyOf(*field) + ": " +
                        std::string(generation::fieldRange(*field)));
    }
    if (const auto* refused = std::get_if<generation::RulesError>(&made))
        return fail(RunSettings::Status::BadSettings, refused->message);
    result.recipe = std::get<generation::Recipe>(std::move(made));
    return result;
}

}  // namespace orvik::cli
