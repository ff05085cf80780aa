// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "orvik/config.h"
#include "platform/files.h"
#include "tests/support/process.h"
#include "tests/support/russian_text.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {
namespace {

const std::string kOrvik = utf8Of(
    fsPath(platform::joinPath(platform::programDirectory(), ORVIK_RELATIVE)).lexically_normal());

// The window takes no options; asked, it says so, or its version, and opens nothing.
TEST(ProgramStart, HelpAndVersionAnswerWithoutAWindow) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const Finished run = runProgram(kOrvik, {help});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.out, ::testing::StartsWith("Использование: orvik"));
        EXPECT_THAT(run.out, ::testing::HasSubstr("orvik-gen --help"));
        EXPECT_EQ(run.err, "");
    }
    for (const char* version : {"--version", "-V"}) {
        SCOPED_TRACE(version);
        const Finished run = runProgram(kOrvik, {version});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(linesOf(run.out), std::vector<std::string>{"orvik " ORVIK_VERSION});
    }
}

// Without a display Qt would abort with an English message; the program says in Russian that
// it found none, and ends with status 1.
TEST(ProgramStart, NoDisplayIsOneRussianLineAndStatus1) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows always has its desktop";
#else
    const Finished run =
        runProgram(kOrvik, {});  // an environment without DISPLAY or WAYLAND_DISPLAY
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_THAT(lines[0], ::testing::StartsWith("orvik: "));
    // The words before the names of the display systems.
    const std::string words = lines[0].substr(7, lines[0].find(" (X11") - 7);
    EXPECT_TRUE(isRussianText(words)) << lines[0];
#endif
}

}  // namespace
}  // namespace orvik::testing
