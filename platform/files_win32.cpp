// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <vector>

#include "platform/creation_security_win32.h"
#include "platform/files.h"
#include "platform/system_reason.h"
#include "platform/win32.h"

namespace orvik::platform {
namespace {

using win32::Handle;
using win32::toWide;

WriteResult failure(DWORD code) {
    return {false, systemReason(code)};
}

// A new file beside `target` under a temporary name of ours, open for writing and for renaming
// or deleting through its handle, and shared with no one, so that another run's cleaning cannot
// take it while it is in use. Owner-only, it is made with its access list, so that no one else
// can open it even before its bytes are written; else it takes its folder's inherited one.
Handle createTemporaryBeside(const std::string& target, FileAccess access, DWORD& error) {
    win32::CreationSecurity security(access, win32::CreationSecurity::Kind::File);
    if ((error = security.error()) != 0)
        return Handle();
    for (int attempt = 0; attempt < 100; ++attempt) {
        Handle file(CreateFileW(toWide(temporaryNameOf(target)).c_str(), GENERIC_WRITE | DELETE, 0,
                                security.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid())
            return file;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS)
            break;
    }
    return Handle();
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(
            std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max() / 2));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Renames the open file over `target`, replacing it; the handle stays the file's.
bool renameOver(HANDLE file, const std::wstring& target) {
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy_n(target.data(), target.size(), info->FileName);
    return SetFileInformationByHandle(file, FileRenameInfo, info,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

// Deleted when the handle closes: a file that is no longer named cannot be left behind by a
// failure, whatever its access list says.
void deleteOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// Removes what earlier runs left of their temporary files for `target`: plain files of the
// pattern, in its folder, that nobody holds open. A live run shares its file with no one, so it
// cannot be opened here. The access list decides which files the user may delete.
void removeStaleTemporaries(std::string_view target) {
    // The folder as the target spells it, its separator included.
    const std::string_view name = nameOf(target);
    const std::wstring folder = toWide(target.substr(0, target.size() - name.size()));
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = toWide(target) + toWide(kTemporaryMark) + L"*";
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    constexpr DWORD kNotPlain =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
    do {
        if ((found.dwFileAttributes & kNotPlain) != 0 ||
            !isTemporaryNameOf(win32::toUtf8(found.cFileName), name))
            continue;
        Handle stale(CreateFileW((folder + found.cFileName).c_str(), DELETE, 0, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (stale.valid())
            deleteOnClose(stale.get());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::string programDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return ".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return parentOf(win32::toUtf8(path));
}

bool isPlainFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD excluded = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return (attributes & excluded) == 0;
}

ReadResult readFile(const std::string& path, std::uintmax_t limit) {
    Handle file(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return {ReadResult::Status::Missing, {}, {}, 0};
        return {ReadResult::Status::Failed, {}, systemReason(code), 0};
    }
    // A device or a pipe under a file's name (CON, NUL, \\.\pipe\…) is no settings file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return {ReadResult::Status::Failed, {}, notRegularFile(), 0};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return {ReadResult::Status::Failed, {}, systemReason(GetLastError()), 0};
    if (static_cast<std::uintmax_t>(size.QuadPart) > limit)
        return {ReadResult::Status::TooLarge, {}, {}, static_cast<std::uintmax_t>(size.QuadPart)};
    ReadResult result{ReadResult::Status::Ok, {}, {}, 0};
    result.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
            return {ReadResult::Status::Failed, {}, systemReason(GetLastError()), 0};
        if (got == 0) {
            result.size = result.bytes.size();
            return result;
        }
        // A file that grows while it is read stops at the limit all the same.
        if (result.bytes.size() + got > limit)
            return {ReadResult::Status::TooLarge, {}, {}, result.bytes.size() + got};
        result.bytes.append(chunk, got);
    }
}

namespace {

// The file that `name` stands for once every link on the way is followed: opened by its name,
// and made (empty) when missing, as the private-profile functions open it, then asked for its
// final path. `made` tells that this call made it, so that a failure takes it away again. 0, or
// the system's error: the folder of a link's target is missing, the links make a loop.
DWORD followLinks(const std::string& name, std::string& target, bool& made) {
    Handle file(CreateFileW(toWide(name).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid())
        return GetLastError();
    made = GetLastError() != ERROR_ALREADY_EXISTS;
    target = name;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file.get(), path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        // A file system that cannot tell: the name as given, which reaches the same file.
        if (length == 0)
            return 0;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length);
    }
    // Written as the program's other paths are, without the "\\?\" form.
    constexpr std::wstring_view kLong = L"\\\\?\\", kLongUnc = L"\\\\?\\UNC\\";
    if (path.starts_with(kLongUnc))
        path = L"\\\\" + path.substr(kLongUnc.size());
    else if (path.starts_with(kLong))
        path.erase(0, kLong.size());
    target = win32::toUtf8(path);
    return 0;
}

// replaceFile on the file that links lead to. The new file replaces the old one by a rename,
// with the access list it was made with: an owner-only file is the owner's alone also where the
// old one let others in.
WriteResult replaceFollowed(const std::string& path, std::string_view bytes, FileAccess access) {
    const std::wstring target = toWide(path);
    // A read-only file is left as it is; Windows refuses to replace one by name, and this
    // holds too where a rename through a handle would not ask. A folder keeps its place too.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {false, notRegularFile()};
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return failure(ERROR_ACCESS_DENIED);

    removeStaleTemporaries(path);
    DWORD error = 0;
    Handle file = createTemporaryBeside(path, access, error);
    if (!file.valid())
        return failure(error);

    // The rename goes through the handle too, so that nothing on the way reopens the file by
    // name: a failure at any step deletes exactly the file this call made.
    if (!writeAll(file.get(), bytes) || !FlushFileBuffers(file.get()) ||
        !renameOver(file.get(), target)) {
        error = GetLastError();
        deleteOnClose(file.get());
        file.close();
        return failure(error);
    }
    // Renamed by now: the file is in place even if the system reports a late failure here.
    file.close();
    return {true, {}};
}

}  // namespace

WriteResult replaceFile(const std::string& name, std::string_view bytes, FileAccess access) {
    // A link stays: what it names is replaced, in that file's own folder, as a write to the name
    // would go through it, so that a link into a private folder keeps the passwords there.
    std::string path;
    bool made = false;
    if (const DWORD error = followLinks(name, path, made); error != 0)
        return failure(error);
    const WriteResult result = replaceFollowed(path, bytes, access);
    if (!result && made)
        DeleteFileW(toWide(path).c_str());
    return result;
}

// Windows limits no process's file sizes.
void reportFileSizeLimits() {}

}  // namespace orvik::platform
