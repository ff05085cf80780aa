// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/path.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {
namespace {

// Only a start that Wine failed before the program ran is made again, the program's own or its
// console's; a program that wrote anything and failed is left as it ended.
TEST(RunProgram, StartsAgainOnlyWhatWineNeverStarted) {
    const std::string standIn = platform::joinPath(platform::programDirectory(), ORVIK_STAND_IN);
    struct Case {
        const char* way;
        int status;
        std::string out, starts;
    };
    for (const Case& c : {Case{"once", 0, "ran\r\n", "2"}, Case{"console", 0, "ran\r\n", "2"},
                          Case{"ran", 1, "[ RUN      ] A.B\r\n", "1"}}) {
        SCOPED_TRACE(c.way);
        for (const Console& console : {Console{}, Console::none()}) {
            TempDir dir;
            const std::string count = dir.file("starts");
            const Finished run = runProgram(standIn, {count, c.way}, {}, {}, console);
            EXPECT_EQ(run.status, c.status) << run.err;
            EXPECT_EQ(run.out, c.out);
            EXPECT_EQ(readBytes(count), c.starts);
        }
    }
}

}  // namespace
}  // namespace orvik::testing
