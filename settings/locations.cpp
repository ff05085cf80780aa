// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/locations.h"

#include <optional>
#include <vector>

namespace orvik::settings {
namespace {

constexpr std::string_view kFolder = "orvik";
constexpr std::string_view kSettingsName = "orvik.ini";
constexpr std::string_view kJournalName = "passwords.txt";
constexpr std::string_view kSiteListName = "sites.json";

std::optional<std::string> usable(const std::optional<std::string>& folder) {
    if (folder && platform::isAbsolutePath(*folder))
        return folder;
    return std::nullopt;
}

// XDG: the variable when it names an absolute folder, else the default under home.
std::optional<std::string> userRoot(const std::optional<std::string>& variable,
                                    const std::optional<std::string>& home,
                                    std::string_view underHome) {
    if (const auto root = usable(variable))
        return root;
    if (const auto base = usable(home))
        return platform::joinPath(*base, underHome);
    return std::nullopt;
}

}  // namespace

FileLocations besideProgram(const std::string& programDirectory) {
    const std::string settings = platform::joinPath(programDirectory, kSettingsName);
    return {settings, settings, platform::joinPath(programDirectory, kJournalName), false};
}

FileLocations locateFiles(const std::string& programDirectory,
                          const platform::ProgramFolderFacts& folder,
                          const platform::UserFolderFacts& facts,
                          const std::function<bool(const std::string&)>& exists) {
    const FileLocations beside = besideProgram(programDirectory);
    if (folder.writable && !folder.installed && !folder.temporary)
        return beside;
    const auto config = userRoot(facts.configHome, facts.home, platform::kConfigUnderHome);
    const auto data = userRoot(facts.dataHome, facts.home, platform::kDataUnderHome);
    if (!config || !data)
        return beside;

    FileLocations own;
    own.perUser = true;
    own.settingsWrite = platform::joinPath(platform::joinPath(*config, kFolder), kSettingsName);
    own.journal = platform::joinPath(platform::joinPath(*data, kFolder), kJournalName);
    own.settingsRead = own.settingsWrite;
    if (exists(own.settingsWrite))
        return own;
    // An installed program's folder is the system's: what lies there is no administrator's.
    std::vector<std::string> defaults;
    if (folder.installed) {
        for (const std::string& system : facts.systemConfig)
            defaults.push_back(
                platform::joinPath(platform::joinPath(system, kFolder), kSettingsName));
    } else {
        defaults.push_back(beside.settingsRead);
    }
    for (const std::string& file : defaults) {
        if (exists(file)) {
            own.settingsRead = file;
            break;
        }
    }
    return own;
}

FileLocations locateFiles(const std::string& programDirectory) {
    return locateFiles(programDirectory, platform::programFolderFacts(programDirectory),
                       platform::userFolderFacts(), platform::isPlainFile);
}

std::string siteListFile(const FileLocations& locations) {
    return platform::joinPath(platform::parentOf(locations.settingsWrite), kSiteListName);
}

platform::WriteResult prepareFolderFor(const FileLocations& locations, const std::string& file,
                                       platform::FileAccess access) {
    if (!locations.perUser)
        return {true, {}};
    return platform::createDirectories(platform::parentOf(file), access);
}

}  // namespace orvik::settings
