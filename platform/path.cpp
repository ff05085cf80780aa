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

bool isAbsolutePath(std::string_view path) {
    if constexpr (kDrives) {
        const bool share = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
        return share || (rootLength(path) == 3 && isSeparator(path[2]));
    }
    return !path.empty() && isSeparator(path.front());
}

std::vector<std::string> pathPrefixes(std::string_view path) {
    std::size_t at = rootLength(path);
    if (kDrives && path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // A share's server and name are no folders to make.
        at = 2;
        for (int part = 0; part < 2 && at <= path.size(); ++part) {
            const std::size_t end = path.find_first_of(kSeparators, at);
            at = end == std::string_view::npos ? path.size() + 1 : end + 1;
        }
    }
    std::vector<std::string> prefixes;
    while (at < path.size()) {
        std::size_t end = path.find_first_of(kSeparators, at);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > at)
            prefixes.emplace_back(path.substr(0, end));
        at = end + 1;
    }
    return prefixes;
}

std::string_view nameOf(std::string_view path) {
    const std::size_t last = lastSeparator(path);
    const std::size_t start = last == std::string_view::npos ? rootLength(path) : last + 1;
    return path.substr(start);
}

}  // namespace orvik::platform
