// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/process.h"

#include "tests/support/temp_dir.h"

namespace orvik::testing {

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void collectOutput(Finished& finished, const Output& output, const std::string& outPath,
                   const std::string& errPath) {
    if (output.kind == Output::Kind::Collected)
        finished.out = readBytes(outPath).value_or("");
    finished.err = readBytes(errPath).value_or("");
}

}  // namespace orvik::testing
