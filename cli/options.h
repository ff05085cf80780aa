// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The command line of orvik-gen: GNU-style options over the seven saved settings.
namespace orvik::cli {

enum class Mode { Neighbourhood, Charset };

// What the command line sets; anything not given comes from the settings file or the
// design-time values.
struct Options {
    std::uint32_t count = 1;
    std::optional<int> length;  // settings::kShortestLength to kLongestLength
    std::optional<Mode> mode;
    std::optional<int> radius;  // 0 to 255
    std::optional<int> group;   // 1 to 255
    std::optional<bool> upper, digits, specials;
    std::optional<std::string> settingsFile;
    bool strength = false;
    bool guesses = false;  // the figures of the settings in place of passwords
    // The character set's options beyond the settings; any of them draws evenly.
    std::optional<std::string> rules;       // a site's rules, passwordrules format
    std::optional<std::string> specialSet;  // the special characters in place of the usual run
    bool noLookAlikes = false;
    bool requireEach = false;

    bool evenDraw() const { return rules || specialSet || noLookAlikes || requireEach; }
};

inline constexpr std::uint32_t kMaxCount = 1'000'000'000;

struct Command {
    enum class Action { Generate, Help, Version, UsageError };
    Action action = Action::Generate;
    Options options;
    std::string error;  // for a usage error: one line, naming the option and what it takes
};

// Reads argv as getopt_long does; the last of two contrary options wins.
Command parseCommand(int argc, char* const argv[]);

std::string versionText();

}  // namespace orvik::cli
