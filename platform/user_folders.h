// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

// What the system says about a user's own folders, and what it takes to use one.
namespace orvik::platform {

// The raw facts, each as the system gives it (it may be missing, empty or relative):
// XDG_CONFIG_HOME, XDG_DATA_HOME and HOME on POSIX; the roaming and the local application-data
// folders on Windows, which has no home fallback.
struct UserFolderFacts {
    std::optional<std::string> configHome, dataHome, home;
};
UserFolderFacts userFolderFacts();

// The names under `home` for a missing config or data home: XDG's on POSIX, none on Windows.
inline constexpr std::string_view kConfigUnderHome = ".config";
inline constexpr std::string_view kDataUnderHome = ".local/share";

// True for a path that names the same place from any working folder.
bool isAbsolutePath(std::string_view path);

// True when this user may create files in the folder.
bool isWritableDirectory(const std::string& path);

// Creates the folder and any missing parents; the folders it creates get `access`. Succeeds
// when the folder exists already.
WriteResult createDirectories(const std::string& path, FileAccess access);

}  // namespace orvik::platform
