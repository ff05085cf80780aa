// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace orvik::platform {

// The program's arguments in UTF-8, its name first. On Windows they come from the wide command
// line, since main's argv holds them in the ANSI code page, which loses what it cannot hold.
std::vector<std::string> commandLineArguments(int argc, char* argv[]);

}  // namespace orvik::platform
