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
    generation::NeighbourhoodSettings neighbourhood;  // its length is also the charset length
    bool upper = false;
    generation::CharsetOptions charset;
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
