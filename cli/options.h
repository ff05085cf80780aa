// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "generation/recipe/request.h"

// The command line of orvik-gen: GNU-style options over the seven saved settings.
namespace orvik::cli {

// What the command line asks. The settings typed take the place of the settings file's; an
// option that only one mode has puts its mode there when --mode is not given.
struct Options {
    std::uint32_t count = 1;
    std::optional<std::string> settingsFile;
    bool strength = false;
    bool guesses = false;                 // the figures of the settings in place of passwords
    std::optional<std::string> site;      // the site whose rules a list gives, as typed
    std::optional<std::string> siteList;  // the user's list of sites named on the command line
    bool verbose = false;                 // which entry --site took, on standard error
    generation::Overrides settings;
    generation::SetRequest set;
};

inline constexpr std::uint32_t kMaxCount = 1'000'000'000;

struct Command {
    enum class Action { Generate, Help, Version, UsageError };
    Action action = Action::Generate;
    Options options;
    std::string error;  // for a usage error: one line, naming the option and what it takes
};

// Reads argv as getopt_long does. Of two contrary switches or two numbers the last wins; a
// text option given twice must say the same. Options of both modes, or of one mode with
// --mode the other, are a usage error naming both.
Command parseCommand(int argc, char* const argv[]);

std::string versionText();

}  // namespace orvik::cli
