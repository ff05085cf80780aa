// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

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

}  // namespace orvik::platform
