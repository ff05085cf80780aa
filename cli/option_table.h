// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// The options of orvik-gen, once: the parser, --help, the man pages and the shell completions
// are all made from this table, so none can drift from another.
namespace orvik::cli {

struct OptionEntry {
    char letter;  // getopt's code for it, and the short option if it has one
    bool hasShort;
    const char* name;        // the long option, without "--"
    const char* argument;    // the argument's name in the Russian help, or nullptr for none
    const char* argumentEn;  // and in English
    const char* words;       // the words the argument takes, for completion, or nullptr
    bool file;               // the argument is a file name
    const char* russian;     // what the option does
    const char* english;
};

std::span<const OptionEntry> optionTable();

}  // namespace orvik::cli
