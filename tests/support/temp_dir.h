// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"

// Test files by UTF-8 path, as the program names them on every system. std::filesystem takes a
// std::string in the ANSI code page on Windows, so paths cross over through char8_t.
namespace orvik::testing {

inline std::filesystem::path fsPath(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device entropy;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                base / ("orvik-test-" + std::to_string(entropy()));
            if (std::filesystem::create_directory(candidate)) {
                path_ = utf8Of(std::filesystem::canonical(candidate));
                return;
            }
        }
        throw std::runtime_error("no fresh folder in " + utf8Of(base));
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(path_), ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // A name in the folder, joined with the system's separator as the program joins its own.
    std::string file(std::string_view name) const { return platform::joinPath(path_, name); }

    // The names in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fsPath(path_))) {
            names.push_back(utf8Of(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(fsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The file's bytes, or nullopt when it does not exist.
inline std::optional<std::string> readBytes(const std::string& path) {
    if (!std::filesystem::exists(fsPath(path))) {
        return std::nullopt;
    }
    std::ifstream in(fsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orvik::testing
