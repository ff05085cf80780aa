// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_reason.h"
#include "platform/user_folders.h"
#include "platform/win32.h"

// After <windows.h>, which they need.
#include <knownfolders.h>
#include <shlobj.h>

namespace orvik::platform {
namespace {

std::optional<std::string> knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::optional<std::string> folder;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = win32::toUtf8(path);
    CoTaskMemFree(path);
    return folder;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

// Settings roam with the user; the journal, which holds secrets, stays on this machine.
UserFolderFacts userFolderFacts() {
    return {knownFolder(FOLDERID_RoamingAppData), knownFolder(FOLDERID_LocalAppData), std::nullopt};
}

bool isAbsolutePath(std::string_view path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && isSeparator(path[2]);
    const bool share = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
    return drive || share;
}

// Access lists decide, not attributes: a file is made and at once deleted to find out.
bool isWritableDirectory(const std::string& path) {
    const std::wstring probe =
        win32::toWide(joinPath(path, ".orvik-probe-" + std::to_string(GetCurrentProcessId())));
    const HANDLE file = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// The folders take their parent's inherited access list, as files do (see files_win32.cpp).
WriteResult createDirectories(const std::string& path, FileAccess) {
    for (std::size_t at = 0;; ++at) {
        at = path.find_first_of("\\/", at);
        const std::string part = path.substr(0, at);
        const bool root = part.empty() || (part.size() == 2 && part[1] == ':');
        if (!root && !CreateDirectoryW(win32::toWide(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return {false, systemReason(GetLastError())};
        if (at == std::string::npos)
            break;
    }
    const DWORD attributes = GetFileAttributesW(win32::toWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {false, systemReason(ERROR_DIRECTORY)};
    return {true, {}};
}

}  // namespace orvik::platform
