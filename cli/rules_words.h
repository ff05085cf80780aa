// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "generation/rules/password_rules.h"

// What is wrong with a site's rules or with the options that adjust them, in orvik-gen's words:
// one Russian line that names the options as the option table spells them, and quotes the
// rules at fault.
namespace orvik::cli {

std::string rulesMessage(const generation::RulesError& error);

}  // namespace orvik::cli
