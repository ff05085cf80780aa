// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvik/config.h"
#include "platform/creation_security_win32.h"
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

// The installer's uninstall entry, which says where it put the programs.
constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" ORVIK_UNINSTALL_ENTRY;

std::wstring longForm(std::wstring path) {
    // The temporary folder comes in the short 8.3 form when the user name is long or not ASCII.
    const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD written = GetLongPathNameW(path.c_str(), full.data(), size);
    if (written == 0 || written >= size)
        return path;
    full.resize(written);
    return full;
}

std::wstring withoutTrailingSeparator(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

bool sameText(std::wstring_view a, std::wstring_view b) {
    return a.size() <= 0x7fffffff && b.size() <= 0x7fffffff &&
           CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The same folder or one inside it; Windows compares names without regard to case.
bool isWithin(const std::wstring& folder, const std::wstring& outer) {
    if (outer.empty() || folder.size() < outer.size() ||
        !sameText(std::wstring_view(folder).substr(0, outer.size()), outer))
        return false;
    return folder.size() == outer.size() || folder[outer.size()] == L'\\' ||
           folder[outer.size()] == L'/' || outer.back() == L'\\';
}

std::wstring installedFolder() {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, L"InstallLocation", RRF_RT_REG_SZ, nullptr,
                     nullptr, &bytes) != ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return {};
    std::wstring folder(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, L"InstallLocation", RRF_RT_REG_SZ, nullptr,
                     folder.data(), &bytes) != ERROR_SUCCESS)
        return {};
    folder.resize(wcsnlen(folder.c_str(), folder.size()));
    return withoutTrailingSeparator(std::move(folder));
}

std::wstring temporaryFolder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH)
        return {};
    return withoutTrailingSeparator(longForm(std::wstring(path, length)));
}

}  // namespace

// Settings roam with the user; the journal, which holds secrets, stays on this machine.
UserFolderFacts userFolderFacts() {
    return {
        knownFolder(FOLDERID_RoamingAppData), knownFolder(FOLDERID_LocalAppData), std::nullopt, {}};
}

ProgramFolderFacts programFolderFacts(const std::string& programDirectory) {
    const std::wstring folder = withoutTrailingSeparator(longForm(win32::toWide(programDirectory)));
    const std::wstring installed = installedFolder();
    return {isWritableDirectory(programDirectory),
            !installed.empty() && sameText(longForm(installed), folder),
            isWithin(folder, temporaryFolder())};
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

// Owner-only folders are made with their access list; the others take their parent's
// inherited one. A folder that exists keeps its own.
WriteResult createDirectories(const std::string& path, FileAccess access) {
    win32::CreationSecurity security(access, win32::CreationSecurity::Kind::Folder);
    if (security.error() != 0)
        return {false, systemReason(security.error())};
    for (const std::string& folder : pathPrefixes(path)) {
        if (!CreateDirectoryW(win32::toWide(folder).c_str(), security.attributes()) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return {false, systemReason(GetLastError())};
    }
    const DWORD attributes = GetFileAttributesW(win32::toWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {false, systemReason(ERROR_DIRECTORY)};
    return {true, {}};
}

}  // namespace orvik::platform
