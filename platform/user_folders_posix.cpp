// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "orvik/config.h"
#include "platform/system_reason.h"
#include "platform/user_folders.h"

namespace orvik::platform {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// XDG's rules for the list: ':' between folders, relative ones ignored, /etc/xdg when none.
std::vector<std::string> systemConfigFolders(const std::optional<std::string>& list) {
    std::vector<std::string> folders;
    std::string_view rest = list ? std::string_view(*list) : std::string_view();
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (isAbsolutePath(folder))
            folders.emplace_back(folder);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    if (folders.empty())
        folders.emplace_back("/etc/xdg");
    return folders;
}

}  // namespace

UserFolderFacts userFolderFacts() {
    return {variable("XDG_CONFIG_HOME"), variable("XDG_DATA_HOME"), variable("HOME"),
            systemConfigFolders(variable("XDG_CONFIG_DIRS"))};
}

ProgramFolderFacts programFolderFacts(const std::string& programDirectory) {
    const std::string menuEntry =
        joinPath(joinPath(joinPath(parentOf(programDirectory), "share"), "applications"),
                 ORVIK_APP_ID ".desktop");
    return {isWritableDirectory(programDirectory),
            nameOf(programDirectory) == "bin" && isPlainFile(menuEntry), false};
}

bool isWritableDirectory(const std::string& path) {
    // The effective user's rights, as a file created now would meet them.
    return isDirectory(path) && ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

WriteResult createDirectories(const std::string& path, FileAccess access) {
    const mode_t mode = access == FileAccess::OwnerOnly ? 0700 : 0777;
    for (const std::string& folder : pathPrefixes(path)) {
        if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
            return {false, systemReason(errno)};
    }
    if (!isDirectory(path))
        return {false, systemReason(ENOTDIR)};
    return {true, {}};
}

}  // namespace orvik::platform
