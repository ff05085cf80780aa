// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

// What a user or another program may have put where the program's settings or journal file
// belongs, and a way to tell afterwards whether it is still exactly as it was.
namespace orvik::testing {

enum class Hostile { Pipe, DeviceLink, Folder, DanglingLink, OverLimit, AtLimit };

struct HostileCase {
    Hostile kind;
    const char* name;
};

// The kinds this system can make: pipes and links only on POSIX (a link needs a privilege on
// Windows).
inline std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases = {{Hostile::Folder, "a folder"},
                                      {Hostile::OverLimit, "a file one byte over the limit"},
                                      {Hostile::AtLimit, "a file at the limit"}};
    if constexpr (kHasFifos) {
        cases.push_back({Hostile::Pipe, "a named pipe"});
        cases.push_back({Hostile::DeviceLink, "a link to /dev/zero"});
        cases.push_back({Hostile::DanglingLink, "a link to nowhere"});
    }
    return cases;
}

// `head`, blank lines, then `tail`, `size` bytes in all: a text that is all settings file and
// costs a line-by-line reader the most.
inline std::string paddedText(std::string_view head, std::uintmax_t size,
                              std::string_view tail = {}) {
    std::string text(head);
    while (text.size() + tail.size() + 2 <= size)
        text += "\r\n";
    if (text.size() + tail.size() < size)
        text += ' ';
    text += tail;
    return text;
}

// Puts `kind` at `path`; a file over or at `limit` bytes is `head` and `tail` padded out.
inline void makeHostile(Hostile kind, const std::string& path, std::uintmax_t limit,
                        std::string_view head, std::string_view tail = {}) {
    switch (kind) {
        case Hostile::Pipe:
            return makeFifo(path);
        case Hostile::DeviceLink:
            return std::filesystem::create_symlink("/dev/zero", fsPath(path));
        case Hostile::Folder:
            std::filesystem::create_directory(fsPath(path));
            return writeBytes(platform::joinPath(path, "inside"), "kept");
        case Hostile::DanglingLink:
            return std::filesystem::create_symlink(fsPath(path + ".nowhere"), fsPath(path));
        case Hostile::OverLimit:
            return writeBytes(path, paddedText(head, limit + 1, tail));
        case Hostile::AtLimit:
            return writeBytes(path, paddedText(head, limit, tail));
    }
}

// What is at `path`, without following a link or opening a pipe, as a text to compare.
inline std::string stateOf(const std::string& path) {
    const std::filesystem::path at = fsPath(path);
    const std::filesystem::file_status status = std::filesystem::symlink_status(at);
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
            return "nothing";
        case std::filesystem::file_type::symlink:
            return "link to " + utf8Of(std::filesystem::read_symlink(at));
        case std::filesystem::file_type::fifo:
            return "pipe";
        case std::filesystem::file_type::directory: {
            std::string state = "folder of";
            for (const auto& entry : std::filesystem::directory_iterator(at)) {
                state += ' ';
                state += utf8Of(entry.path().filename());
                state += '=';
                state += readBytes(utf8Of(entry.path())).value_or("?");
            }
            return state;
        }
        case std::filesystem::file_type::regular:
            return "file of " + readBytes(path).value_or("?");
        default:
            return "something else";
    }
}

}  // namespace orvik::testing
