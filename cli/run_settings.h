// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "generation/builders/key_grid.h"
#include "generation/recipe/recipe.h"
#include "settings/profile.h"

namespace orvik::cli {

// What one run of orvik-gen generates with, or why it cannot.
struct RunSettings {
    enum class Status { Ok, ReadFailed, BadSettings };
    Status status = Status::Ok;
    std::optional<generation::Recipe> recipe;  // what it makes of them, when Ok
    std::string error;                         // one line, when not Ok
    std::vector<std::string> warnings;         // lines for standard error that do not stop the run
    std::vector<std::string> notes;            // lines for standard error that --verbose asks for
};

// The recipe of the design-time values, then the settings file (options.settingsFile, or
// `settingsFile` when that exists), read with the window's rules, then the settings typed and
// the set's options, over `grid`, which must be filled and outlive it. A key the file lacks
// keeps its design-time value. Number texts in the file use `decimalSeparator`. With --site the
// rules are the site's, from options.siteList or `siteList` (cli/site_rules.h).
RunSettings resolveRunSettings(const Options& options, const std::string& settingsFile,
                               const std::string& siteList, std::string_view decimalSeparator,
                               const generation::KeyGrid& grid);

}  // namespace orvik::cli
