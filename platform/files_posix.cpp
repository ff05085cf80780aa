// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "platform/posix.h"
#include "platform/system_reason.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace orvik::platform {
namespace {

WriteResult failure(int error) {
    return {false, systemReason(error)};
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

// Closes the descriptor when it goes out of scope. A close after a successful fsync has
// nothing left to report.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

  private:
    int fd_;
};

// A new file beside `path` under a temporary name of ours, created exclusively; -1 with errno
// when none can be made.
int createNamedBeside(const std::string& path, std::string& temporary) {
    int fd = -1;
    posix::claimTemporaryName(path, temporary, [&fd](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    return fd;
}

// Removes what earlier runs left of their temporary files for `name` in `folder`: regular files
// of the pattern, the user's own, that no live run holds locked.
void removeStaleTemporaries(const std::string& folder, std::string_view name) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const int at = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryNameOf(entry->d_name, name)) {
            continue;
        }
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        const Descriptor closer(fd);
        struct stat opened {
        }, named{};
        // Still the file under that name once locked: nothing else was put in its place.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
            ::unlinkat(at, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

// The file that `name` stands for once every symbolic link on the way is followed, as opening it
// would follow them: `name` itself when it is no link. The last one's target need not exist
// yet; its folder must, as for any new file. 0, or the errno that stops the way: ELOOP for a
// loop or a chain longer than the system follows, else the reason a link cannot be read.
int followLinks(const std::string& name, std::string& target) {
    constexpr int kMostLinks = 40;  // Linux's own limit
    target = name;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            return 0;
        }
        if (links == kMostLinks) {
            return ELOOP;
        }
        std::string next(256, '\0');
        for (;;) {
            const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
            if (length < 0) {
                return errno;
            }
            if (static_cast<std::size_t>(length) < next.size()) {
                next.resize(static_cast<std::size_t>(length));
                break;
            }
            next.resize(next.size() * 2);
        }
        // A relative target is relative to the folder that holds the link.
        target = !next.empty() && next.front() == '/' ? next : joinPath(parentOf(target), next);
    }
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

bool isPlainFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ReadResult readFile(const std::string& path, std::uintmax_t limit) {
    // Opened without blocking, so that a named pipe cannot wait for a writer for ever; the
    // open descriptor's own kind is then checked, leaving no gap between check and use.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return {ReadResult::Status::Missing, {}, {}, 0};
        }
        return {ReadResult::Status::Failed, {}, systemReason(errno), 0};
    }
    const Descriptor closer(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return {ReadResult::Status::Failed, {}, systemReason(errno), 0};
    }
    if (!S_ISREG(info.st_mode)) {
        return {ReadResult::Status::Failed,
                {},
                S_ISDIR(info.st_mode) ? systemReason(EISDIR) : notRegularFile(),
                0};
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > limit) {
        return {ReadResult::Status::TooLarge, {}, {}, size};
    }
    ReadResult result{ReadResult::Status::Ok, {}, {}, 0};
    result.bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {ReadResult::Status::Failed, {}, systemReason(errno), 0};
        }
        if (got == 0) {
            break;
        }
        // A file that grows while it is read stops at the limit all the same.
        if (result.bytes.size() + static_cast<std::size_t>(got) > limit) {
            return {ReadResult::Status::TooLarge,
                    {},
                    {},
                    result.bytes.size() + static_cast<std::size_t>(got)};
        }
        result.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    result.size = result.bytes.size();
    return result;
}

namespace posix {

WriteResult replaceFile(const std::string& name, std::string_view bytes, FileAccess access,
                        Temporary temporaryKind) {
    // A link stays: what it names is replaced, in that file's own folder, as a write to the name
    // would go through it, so that a link into a private folder keeps the passwords there.
    std::string path;
    if (const int error = followLinks(name, path); error != 0) {
        return failure(error);
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    // A pipe or a device keeps its place: the user made it, and nothing of ours belongs there.
    if (exists && !S_ISREG(existing.st_mode)) {
        return {false, S_ISDIR(existing.st_mode) ? systemReason(EISDIR) : notRegularFile()};
    }
    // The rename would replace a file whatever its mode; a read-only file is left as it is, as
    // Windows leaves one, also for root, whom the mode does not stop.
    if (exists && ((existing.st_mode & 0222) == 0 ||
                   ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)) {
        return failure(EACCES);
    }
    mode_t mode = 0600;
    if (access == FileAccess::Keep) {
        mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    }

    const std::string folder = parentOf(path);
    removeStaleTemporaries(folder, nameOf(path));

    // The file is locked from its creation to its rename, so that another run's cleaning never
    // takes it while it is in use.
    std::string temporary;
    int fd = temporaryKind == Temporary::Unnamed ? openUnnamedIn(folder) : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        fd = createNamedBeside(path, temporary);
        if (fd < 0) {
            return failure(errno);
        }
    }
    ::flock(fd, LOCK_EX);
    const Descriptor closer(fd);
    const auto discard = [&](int error) {
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
        return failure(error);
    };

    int error = 0;
    // The mode is set before the flush so that it reaches the disk with the bytes.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes, error) || ::fsync(fd) != 0) {
        return discard(error != 0 ? error : errno);
    }
    if (unnamed && !nameUnnamed(fd, path, temporary)) {
        return discard(errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return discard(errno);
    }

    // The new name is only durable once the folder is flushed. The file has been replaced by now,
    // so a folder that cannot be flushed (some file systems refuse) does not make this a failure.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {true, {}};
}

bool claimTemporaryName(const std::string& path, std::string& temporary,
                        const std::function<bool(const std::string&)>& claim) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryNameOf(path);
        if (claim(temporary)) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    temporary.clear();
    return false;
}

}  // namespace posix

WriteResult replaceFile(const std::string& path, std::string_view bytes, FileAccess access) {
    return posix::replaceFile(path, bytes, access, posix::Temporary::Unnamed);
}

void reportFileSizeLimits() {
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace orvik::platform
