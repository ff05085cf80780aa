// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "base/said.h"
#include "platform/path.h"

// What the file system gives the program. Paths are UTF-8 on every platform.
namespace orvik::platform {

// The folder that holds the running program, without a trailing separator unless it is a root.
std::string programDirectory();

// True for an existing regular file: not a directory, and on Windows neither hidden nor system.
bool isPlainFile(const std::string& path);

struct ReadResult {
    enum class Status { Ok, Missing, Failed, TooLarge };
    Status status = Status::Missing;
    std::string bytes;        // the whole file when status is Ok
    std::string error;        // the system's reason when status is Failed
    std::uintmax_t size = 0;  // the file's size in bytes when Ok or TooLarge
};

// Reads a whole regular file of at most `limit` bytes. It never blocks: a named pipe, a device
// or a directory is Failed, with kNotRegularFile or the system's reason. A file that does not
// exist is Missing, not Failed; a larger one is TooLarge and not read, so that memory stays
// bounded even by a file that grows while it is read.
ReadResult readFile(const std::string& path,
                    std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max());
inline constexpr std::string_view kNotRegularFile = base::toSay("Это не обычный файл");
// kNotRegularFile in the language in use.
std::string notRegularFile();

enum class FileAccess {
    Keep,       // an existing file keeps its permissions; a new one gets the usual ones (umask)
    OwnerOnly,  // readable and writable by the owner only, also when the file existed: 0600;
                // on Windows an access list of the owner alone, not inherited from the folder
};

struct WriteResult {
    bool ok = false;
    std::string error;  // the system's reason when !ok, in UTF-8
    explicit operator bool() const { return ok; }
};

// Replaces the file with `bytes` atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one. A symbolic link stays where it is: the file it
// leads to, through any chain of links, is the one replaced, in its own folder, and made when it
// is missing; a link whose target's folder is missing, a loop, or one that cannot be followed
// fails. A read-only file is refused, and so is anything in the file's place that is not a
// regular file (a pipe, a device, a folder), which is left as it is. On failure the old file is
// untouched and no temporary file is left behind.
//
// A process killed on the way leaves no copy of the bytes where the system allows it (Linux:
// the temporary file has no name until it is whole); what an earlier run did leave, the next
// replacement of the same file removes: only files named by temporaryNameOf's pattern, owned
// by the user and no longer in use.
WriteResult replaceFile(const std::string& path, std::string_view bytes, FileAccess access);

// Makes a write past a file-size limit (ulimit -f) fail with its reason, as a full disk does,
// where it would end the program without a word (SIGXFSZ). For every program, at its start.
void reportFileSizeLimits();

// The temporary files of `target` are named `target`, kTemporaryMark and kTemporaryLetters
// random lowercase letters or digits; given a path, temporaryNameOf gives a path beside it.
// isTemporaryNameOf tells the pattern of a file name without its folder.
inline constexpr std::string_view kTemporaryMark = ".orvik-";
inline constexpr std::size_t kTemporaryLetters = 8;
std::string temporaryNameOf(std::string_view target);
bool isTemporaryNameOf(std::string_view name, std::string_view target);

}  // namespace orvik::platform
