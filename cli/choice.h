// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "generation/charset.h"
#include "generation/neighbourhood.h"

namespace orvik::cli {

// The settings a run generates with, resolved as the window would hold them.
struct Choice {
    Mode mode = Mode::Neighbourhood;
    std::int16_t length = 0;  // symbols, in either mode
    std::uint8_t radius = 0;  // neighbourhood mode
    std::uint8_t group = 0;   // neighbourhood mode
    bool upper = false;       // steps uppercased, or the capitals in the set
    bool digits = false;      // charset mode
    bool special = false;     // charset mode

    generation::NeighbourhoodSettings neighbourhood() const { return {length, radius, group}; }
    generation::CharsetOptions charset() const { return {digits, special, upper}; }
};

struct Resolution {
    enum class Status { Ok, ReadFailed, BadSettings };
    Status status = Status::Ok;
    Choice choice;
    std::string error;                  // one line, when not Ok
    std::vector<std::string> warnings;  // lines for standard error that do not stop the run
};

// The design-time values, then the settings file (options.settingsFile, or `settingsFile`
// when that exists), read with the window's rules, then the options. A key the file lacks
// keeps its design-time value. Number texts in the file use `decimalSeparator`.
Resolution resolveChoice(const Options& options, const std::string& settingsFile,
                         std::string_view decimalSeparator);

}  // namespace orvik::cli
