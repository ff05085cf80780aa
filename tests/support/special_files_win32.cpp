// SPDX-License-Identifier: GPL-3.0-or-later
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {

void makeFifo(const std::string& path) {
    ADD_FAILURE() << kNoFifos << ": " << path;
}

UnreadableFile::UnreadableFile(std::string path) : path_(std::move(path)) {
    writeBytes(path_, "locked");
    const HANDLE handle = CreateFileW(fsPath(path_).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path_;
    handle_ = handle;
}

UnreadableFile::~UnreadableFile() {
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

bool UnreadableFile::intact() const {
    // Only the holder can read it now; its size tells it was not replaced.
    std::error_code error;
    return std::filesystem::file_size(fsPath(path_), error) == 6 && !error;
}

HeldFile::HeldFile(std::string path, std::string_view bytes) {
    writeBytes(path, bytes);
    const HANDLE handle = CreateFileW(fsPath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

HeldFile::~HeldFile() {
    const auto handle = reinterpret_cast<HANDLE>(handle_);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
}

}  // namespace orvik::testing
