// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Paths as text, the one place that knows how they are split: at '/' on POSIX, at '\' and '/'
// on Windows, whose roots also carry a drive ("C:\"). Nothing here asks the file system.
namespace orvik::platform {

// `directory`, the platform's own separator, then `name`, whatever the folder ends with.
std::string joinPath(std::string_view directory, std::string_view name);

// The folder that holds what the path names: all before its last separator, but the root
// itself for a name in the root ("/x" gives "/", "C:\x" gives "C:\"), and "." for a bare name.
std::string parentOf(std::string_view path);

// The name after the folder: all after the last separator ("" when the path ends in one).
std::string_view nameOf(std::string_view path);

// True for a path that names the same place from any working folder: one that begins at the
// root on POSIX ("/x"); one with a drive and its separator ("C:\x") or a share ("\\s\x") on
// Windows, where "C:x" and "\x" depend on the current drive and folder.
bool isAbsolutePath(std::string_view path);

// The folders a walk down the path meets, from the first below its root (and, on Windows, below
// a share's "\\server\share") to the path itself: "/a/b/" gives "/a" and "/a/b".
std::vector<std::string> pathPrefixes(std::string_view path);

}  // namespace orvik::platform
