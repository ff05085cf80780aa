#pragma once

#include <string>
#include <string_view>

// What the file system gives the program. Paths are UTF-8 on every platform.
namespace orvik::platform {

// The folder that holds the running program, without a trailing separator.
std::string programDirectory();

// `directory`, the platform's own path separator, then `name`.
std::string joinPath(std::string_view directory, std::string_view name);

// True for an existing regular file: not a directory, and on Windows neither hidden nor system.
bool isPlainFile(const std::string& path);

struct ReadResult {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;  // the whole file when status is Ok
    std::string error;  // the system's reason when status is Failed
};

// Reads a whole regular file. It never blocks: a named pipe, a device or a directory is Failed,
// with kNotRegularFile or the system's reason. A file that does not exist is Missing, not Failed.
ReadResult readFile(const std::string& path);
inline constexpr std::string_view kNotRegularFile = "Not a regular file";

enum class FileAccess {
    Keep,       // an existing file keeps its permissions; a new one gets the usual ones (umask)
    OwnerOnly,  // readable and writable by the owner only (0600), also when the file existed;
                // on Windows the folder's inherited access list (see files_win32.cpp)
};

struct WriteResult {
    bool ok = false;
    std::string error;  // the system's reason when !ok, in UTF-8
    explicit operator bool() const { return ok; }
};

// Replaces the file with `bytes` atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one. A read-only file is refused. On failure the old
// file is untouched and no temporary file is left behind.
WriteResult replaceFile(const std::string& path, std::string_view bytes, FileAccess access);

}  // namespace orvik::platform
