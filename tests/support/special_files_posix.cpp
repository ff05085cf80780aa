// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {

void makeFifo(const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

UnreadableFile::UnreadableFile(std::string path) : path_(std::move(path)) {
    std::filesystem::create_symlink(std::filesystem::path(path_).filename(), path_);
}

UnreadableFile::~UnreadableFile() = default;

bool UnreadableFile::intact() const {
    return std::filesystem::is_symlink(path_);
}

HeldFile::HeldFile(std::string path, std::string_view bytes) {
    writeBytes(path, bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::flock(fd, LOCK_EX), 0) << path;
    handle_ = fd;
}

HeldFile::~HeldFile() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

}  // namespace orvik::testing
