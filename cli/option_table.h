// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "generation/recipe/request.h"

// The options of orvik-gen, once: the parser, --help, the man pages and the shell completions
// are all made from this table, so none can drift from another.
namespace orvik::cli {

struct Command;

// getopt's codes for options that have no short form of their own.
enum LongOnly : int {
    kRules = 256,
    kSpecialSet,
    kNoLookAlikes,
    kRequireEach,
    kGuesses,
    kSite,
    kSiteList,
    kVerbose
};

// An option's argument as the parser read it: its text, and the number a number is.
struct Argument {
    std::string_view text;
    std::uint32_t number = 0;
};

struct OptionEntry {
    int code = 0;                // what getopt gives for it: the short option's letter, or LongOnly
    bool hasShort = false;       // the code is also the short option
    const char* name = nullptr;  // the long option without "--", nullptr for none
    // The argument's name in the help, nullptr for none. It and `russian` are in the source
    // language, marked by base::toSay() for the catalogues that give them in others.
    const char* argument = nullptr;
    const char* words = nullptr;  // the words the argument takes, blank between, if only they
    bool file = false;            // the argument is a file name, never empty
    // A whole-number argument's range; `high` is 0 for an argument of another kind.
    std::uint32_t low = 0, high = 0;
    // A text that a second time must be the same: it is not added to the first.
    bool once = false;
    // The one mode the option has, which it selects when --mode is not given.
    std::optional<generation::Mode> mode = std::nullopt;
    // What the option makes of the command, once its argument has passed the checks above.
    void (*apply)(Command& command, const Argument& argument) = nullptr;
    const char* russian = nullptr;  // what the option does
};

std::span<const OptionEntry> optionTable();

// The row of a code, or nullptr when none has it.
const OptionEntry* optionRow(int code);

}  // namespace orvik::cli
