// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Files that are not plain readable files, made the way each system can.
namespace orvik::testing {

#ifdef _WIN32
inline constexpr bool kHasFifos = false;
#else
inline constexpr bool kHasFifos = true;
#endif
inline constexpr const char* kNoFifos = "Windows has no named pipes in the file system";

// A FIFO at `path`; on Windows a test failure (see kHasFifos).
void makeFifo(const std::string& path);

// Something at `path` that cannot be opened for reading, yet that a rename would replace: a
// symbolic link to itself on POSIX (ELOOP), a file held open without sharing on Windows
// (creating symbolic links needs a privilege there). It stays while the object lives.
class UnreadableFile {
  public:
    explicit UnreadableFile(std::string path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // Still there, as it was made.
    bool intact() const;

  private:
    std::string path_;
    void* handle_ = nullptr;  // Windows: the handle that keeps others out
};

// A file in use as a live run uses its temporary file: locked on POSIX, open without sharing on
// Windows. Made with `bytes` at `path`; held while the object lives.
class HeldFile {
  public:
    HeldFile(std::string path, std::string_view bytes);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

  private:
    std::intptr_t handle_ = -1;  // the descriptor or HANDLE
};

}  // namespace orvik::testing
