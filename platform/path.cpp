// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/path.h"

namespace orvik::platform {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr std::string_view kSeparators = "\\/";
constexpr bool kDrives = true;
#else
constexpr char kSeparator = '/';
constexpr std::string_view kSeparators = "/";
constexpr bool kDrives = false;
#endif

bool isSeparator(char c) {
    return kSeparators.find(c) != std::string_view::npos;
}

// How much of the path is its root: a drive and its separator ("C:\"), or a leading separator.
std::size_t rootLength(std::string_view path) {
    const bool drive = kDrives && path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const std::size_t start = drive ? 2 : 0;
    return start < path.size() && isSeparator(path[start]) ? start + 1 : start;
}

std::size_t lastSeparator(std::string_view path) {
    return path.find_last_of(kSeparators);
}

}  // namespace

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    path += kSeparator;
    path += name;
    return path;
}

std::string parentOf(std::string_view path) {
    const std::size_t root = rootLength(path);
    const std::size_t last = lastSeparator(path);
    if (last == std::string_view::npos || last < root)
        return root > 0 ? std::string(path.substr(0, root)) : std::string(".");
    return std::string(path.substr(0, last));
}

std::string_view nameOf(std::string_view path) {
    const std::size_t last = lastSeparator(path);
    const std::size_t start = last == std::string_view::npos ? rootLength(path) : last + 1;
    return path.substr(start);
}

}  // namespace orvik::platform
