// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace orvik::platform {

// The program's arguments in UTF-8, its name first. On Windows they come from the wide command
// line, since main's argv holds them in the ANSI code page, which loses what it cannot hold.
std::vector<std::string> commandLineArguments(int argc, char* argv[]);

// A window program started from a console has no standard output of its own on Windows: it
// takes that console's, so that what it prints there is seen. Nothing to do on POSIX.
void useParentConsole();

}  // namespace orvik::platform
