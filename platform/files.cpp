#include "platform/files.h"

#ifdef _WIN32

#include "platform/win32.h"

#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cwchar>
#include <limits>

namespace orvik::platform {
namespace {

std::wstring toWide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string fromWide(std::wstring_view wide, UINT codePage) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "system error " + std::to_string(code);
    }
    std::wstring message(text, length);
    LocalFree(text);
    // The system's messages end with a full stop and a line break.
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L'.')) {
        message.pop_back();
    }
    return fromWide(message, CP_ACP);
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close() {
        if (!valid()) {
            return true;
        }
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != 0;
    }

  private:
    HANDLE handle_;
};

WriteResult failure(DWORD code) {
    return {false, systemMessage(code)};
}

}  // namespace

std::string programDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return ".";
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return ".";
    }
    return fromWide(std::wstring_view(path).substr(0, slash), CP_UTF8);
}

bool isPlainFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD excluded = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return (attributes & excluded) == 0;
}

ReadResult readFile(const std::string& path) {
    Handle file(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            return {ReadResult::Status::Missing, {}, {}};
        }
        return {ReadResult::Status::Failed, {}, systemMessage(code)};
    }
    ReadResult result{ReadResult::Status::Ok, {}, {}};
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) {
            return {ReadResult::Status::Failed, {}, systemMessage(GetLastError())};
        }
        if (got == 0) {
            return result;
        }
        result.bytes.append(chunk, got);
    }
}

WriteResult replaceFile(const std::string& path, std::string_view bytes, FileAccess access) {
    const std::wstring target = toWide(path);

    // The owner alone, and the descriptor protected from the folder's inherited entries.
    PSECURITY_DESCRIPTOR ownerOnly = nullptr;
    if (access == FileAccess::OwnerOnly &&
        !ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1,
                                                              &ownerOnly, nullptr)) {
        return failure(GetLastError());
    }
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), ownerOnly, FALSE};

    static std::atomic<std::uint32_t> counter{0};
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        LARGE_INTEGER ticks{};
        QueryPerformanceCounter(&ticks);
        const auto salt = static_cast<std::uint32_t>(ticks.QuadPart) ^
                          (GetCurrentProcessId() << 16) ^ counter.fetch_add(1);
        wchar_t suffix[16];
        swprintf(suffix, 16, L".%08X", static_cast<unsigned>(salt));
        temporary = target + suffix;
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0,
                              ownerOnly != nullptr ? &security : nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    const DWORD createError = GetLastError();
    if (ownerOnly != nullptr) {
        LocalFree(ownerOnly);
    }
    if (created == INVALID_HANDLE_VALUE) {
        return failure(createError);
    }

    Handle file(created);
    const auto discard = [&](DWORD code) {
        file.close();
        DeleteFileW(temporary.c_str());
        return failure(code);
    };
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(
            std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max() / 2));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
            return discard(GetLastError());
        }
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.get())) {
        return discard(GetLastError());
    }
    if (!file.close()) {
        return discard(GetLastError());
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return discard(GetLastError());
    }
    return {true, {}};
}

}  // namespace orvik::platform

#else  // POSIX

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

namespace orvik::platform {
namespace {

std::string reason(int error) {
    return std::generic_category().message(error);
}

WriteResult failure(int error) {
    return {false, reason(error)};
}

// umask() can only be read by setting it, which races with other threads creating files;
// Linux reports it in /proc without touching it.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        if (written == 0) {
            error = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::string programDirectory() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return ".";
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return parentOf(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool isPlainFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ReadResult readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return {ReadResult::Status::Missing, {}, {}};
        }
        return {ReadResult::Status::Failed, {}, reason(errno)};
    }
    ReadResult result{ReadResult::Status::Ok, {}, {}};
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return {ReadResult::Status::Failed, {}, reason(error)};
        }
        if (got == 0) {
            break;
        }
        result.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return result;
}

WriteResult replaceFile(const std::string& path, std::string_view bytes, FileAccess access) {
    mode_t mode = 0600;
    if (access == FileAccess::Keep) {
        struct stat existing {};
        mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                    : (0666 & ~currentUmask());
    }

    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return failure(errno);
    }
    const auto discard = [&](int error) {
        ::unlink(temporary.c_str());
        return failure(error);
    };

    int error = 0;
    // The mode is set before the flush so that it reaches the disk with the bytes.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes, error) || ::fsync(fd) != 0) {
        if (error == 0) {
            error = errno;
        }
        ::close(fd);
        return discard(error);
    }
    // A delayed write error (NFS, quotas) may only show up here.
    if (::close(fd) != 0) {
        return discard(errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return discard(errno);
    }

    // The new name is only durable once the folder is flushed. The file has been replaced by now,
    // so a folder that cannot be flushed (some file systems refuse) does not make this a failure.
    const int folder = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {true, {}};
}

}  // namespace orvik::platform

#endif

namespace orvik::platform {

std::string joinPath(std::string_view directory, std::string_view name) {
#ifdef _WIN32
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    std::string path(directory);
    path += kSeparator;
    path += name;
    return path;
}

}  // namespace orvik::platform
