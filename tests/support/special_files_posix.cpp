#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/special_files.h"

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

}  // namespace orvik::testing
