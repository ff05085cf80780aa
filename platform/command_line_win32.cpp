// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"
#include "platform/win32.h"

// After <windows.h>, which it needs.
#include <shellapi.h>

namespace orvik::platform {

std::vector<std::string> commandLineArguments(int argc, char* argv[]) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(win32::toUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

}  // namespace orvik::platform
