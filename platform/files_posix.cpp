#include "platform/files.h"
#include "platform/posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace orvik::platform {
namespace {

std::string reason(int error) {
    return posix::systemReason(error);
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

bool isPlainFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ReadResult readFile(const std::string& path) {
    // Opened without blocking, so that a named pipe cannot wait for a writer for ever; the
    // open descriptor's own kind is then checked, leaving no gap between check and use.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return {ReadResult::Status::Missing, {}, {}};
        }
        return {ReadResult::Status::Failed, {}, reason(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return {ReadResult::Status::Failed, {}, reason(error)};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {ReadResult::Status::Failed,
                {},
                S_ISDIR(info.st_mode) ? reason(EISDIR) : std::string(kNotRegularFile)};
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
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    // The rename would replace a file whatever its mode; a read-only file is left as it is, as
    // Windows leaves one, also for root, whom the mode does not stop.
    if (exists && S_ISREG(existing.st_mode) &&
        ((existing.st_mode & 0222) == 0 ||
         ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)) {
        return failure(EACCES);
    }
    mode_t mode = 0600;
    if (access == FileAccess::Keep) {
        mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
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
