// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What orvik-gen says of itself, all made from its option table (cli/option_table.h): the
// --help text, the man pages and the shell completions.
namespace orvik::cli {

enum class Language { Russian, English };

// The --help text in the language in use (base/said.h), its lines within 80 columns.
std::string helpText();

// The orvik-gen(1) man page in roff, in its language whatever the one in use.
std::string manPage(Language language, const std::string& version);

// Completion scripts for bash, zsh and fish, which describe the options in English.
std::string bashCompletion();
std::string zshCompletion();
std::string fishCompletion();

}  // namespace orvik::cli
