// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// What the system says about a user's own folders, and what it takes to use one.
namespace orvik::platform {

// The raw facts, each as the system gives it (it may be missing, empty or relative):
// XDG_CONFIG_HOME, XDG_DATA_HOME and HOME on POSIX; the roaming and the local application-data
// folders on Windows, which has no home fallback. `systemConfig` lists, most wanted first, the
// folders where an administrator puts every user's defaults: XDG_CONFIG_DIRS read by XDG's
// rules (absolute entries only; /etc/xdg when none is left); none on Windows.
struct UserFolderFacts {
    std::optional<std::string> configHome, dataHome, home;
    std::vector<std::string> systemConfig;
};
UserFolderFacts userFolderFacts();

// What the system says of the program's own folder.
struct ProgramFolderFacts {
    bool writable = false;  // this user may create files in it
    // The copy was installed there, so the folder belongs to the system, not to whoever runs
    // it: on Linux the folder is <prefix>/bin and the program's menu entry stands in
    // <prefix>/share/applications/, as the package and `make install` put them; on Windows the
    // installer's uninstall entry names the folder.
    bool installed = false;
    // Inside the user's temporary folder, which the system cleans out: on Windows where a
    // program opened inside a zip runs from. Never on Linux, where nothing runs programs there.
    bool temporary = false;
};
ProgramFolderFacts programFolderFacts(const std::string& programDirectory);

// The names under `home` for a missing config or data home: XDG's on POSIX, none on Windows.
inline constexpr std::string_view kConfigUnderHome = ".config";
inline constexpr std::string_view kDataUnderHome = ".local/share";

// True when this user may create files in the folder.
bool isWritableDirectory(const std::string& path);

// Creates the folder and any missing parents; the folders it creates get `access`. Succeeds
// when the folder exists already.
WriteResult createDirectories(const std::string& path, FileAccess access);

}  // namespace orvik::platform
