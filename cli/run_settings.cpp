// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_settings.h"

#include <variant>

#include "base/fixed_text.h"
#include "base/said.h"
#include "base/shown.h"
#include "cli/rules_words.h"
#include "cli/site_rules.h"
#include "generation/recipe/length_rule.h"
#include "platform/files.h"
#include "settings/number_text.h"
#include "settings/settings_file.h"

namespace orvik::cli {
namespace {

using base::filled;
using base::shown;

// Every message of the run's settings; {} is what is filled in, the file's path first.
namespace says {
constexpr base::Said kLengthTaken = base::said("{}: {}: {}, взята длина {}");
constexpr base::Said kNoSuchFile = base::said("--settings: нет такого файла: {}");
constexpr base::Said kNotRead = base::said("{}: настройки не прочитаны: {}");
constexpr base::Said kField = base::said("{}: {}: {}");
}  // namespace says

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
        warnings.push_back(filled(
            says::kLengthTaken, {shown(path), keyOf(generation::Field::Length),
                                 generation::fieldRange(generation::Field::Length), settled.text}));
    length = settled.text;
    return loaded;
}

}  // namespace

RunSettings resolveRunSettings(const Options& options, const std::string& settingsFile,
                               const std::string& siteList, std::string_view separator,
                               const generation::KeyGrid& grid) {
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
        return fail(RunSettings::Status::BadSettings, filled(says::kNoSuchFile, {shown(path)}));
    if (loaded.refused()) {
        // A folder or a pipe named by the user is a usage mistake; a file that fails is not.
        const bool named = options.settingsFile && !platform::isPlainFile(path);
        return fail(named ? RunSettings::Status::BadSettings : RunSettings::Status::ReadFailed,
                    filled(says::kNotRead, {shown(path), loaded.error}));
    }
    generation::SetRequest request = options.set;
    std::optional<SiteRules> site;
    if (options.site) {
        site = siteRules(*options.site, options.siteList, siteList);
        if (site->status != SiteRules::Status::Ok)
            return fail(site->status == SiteRules::Status::ReadFailed
                            ? RunSettings::Status::ReadFailed
                            : RunSettings::Status::BadSettings,
                        site->error);
        result.notes.push_back(site->used);
        request.rules = site->rules;
    }
    auto made = generation::Recipe::of(loaded.profile, grid, separator, options.settings, request);
    if (const auto* field = std::get_if<generation::Field>(&made)) {
        // Only the file can hold a text that does not convert.
        return fail(
            RunSettings::Status::BadSettings,
            filled(says::kField, {shown(path), keyOf(*field), generation::fieldRange(*field)}));
    }
    if (const auto* refused = std::get_if<generation::RulesError>(&made))
        return fail(RunSettings::Status::BadSettings,
                    site ? ofSite(*site, rulesMessage(*refused)) : rulesMessage(*refused));
    result.recipe = std::get<generation::Recipe>(std::move(made));
    return result;
}

}  // namespace orvik::cli
