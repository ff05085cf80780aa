// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Running a program of the build as a user's shell would, on either system.
namespace orvik::testing {

// The line end that text output gets on this system.
#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// The lines of a text, whichever line ends it uses; a last line without an end counts.
std::vector<std::string> linesOf(std::string_view text);

struct Finished {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    int signal = 0;   // POSIX: the signal that ended it, when one did
    std::string out, err;
};

// Where the program's standard output goes.
struct Output {
    enum class Kind { Collected, File, Refusing };
    Kind kind = Kind::Collected;
    std::string path;  // for File

    static Output file(std::string path) { return {Kind::File, std::move(path)}; }
    // A handle on which every write fails: a full disk (/dev/full) on Linux, a file opened
    // for reading only on Windows.
    static Output refusing() { return {Kind::Refusing, {}}; }
};

// The console a program runs in on Windows, which says how its redirected text is read: one of
// its own with the given output code page, as after chcp, or none at all. UTF-8 unless told,
// so that tests read the text as it is on Linux. POSIX has no consoles and takes no notice.
struct Console {
    unsigned codePage = 65001;  // 0: no console
    static Console withCodePage(unsigned codePage) { return {codePage}; }
    static Console none() { return {0}; }
};

// Runs `program` with `args` and standard input empty, and waits for it. On POSIX it gets the
// "C" locale and nothing else in its environment; on Windows it inherits the test's. Variables
// given as "NAME=value" in `environment` come on top.
Finished runProgram(const std::string& program, const std::vector<std::string>& args,
                    const Output& output = {}, const std::vector<std::string>& environment = {},
                    const Console& console = {});

// Runs the program with its standard output on a pipe, reads one block from the pipe, closes
// it and waits: the program meets a reader that has gone away. `out` holds the block.
Finished runAndCloseOutputEarly(const std::string& program, const std::vector<std::string>& args);

// Runs the program with its standard output on a pipe that it gets non-blocking, as some
// programs start their children, and reads it slowly: nothing until the program has half filled
// the pipe and had time to fill the rest, then a small block at a time with pauses, to the end.
// `out` holds everything read.
Finished runIntoSlowNonBlockingPipe(const std::string& program,
                                    const std::vector<std::string>& args);

// Both systems' runProgram: reads what the program wrote into the files it was given.
void collectOutput(Finished& finished, const Output& output, const std::string& outPath,
                   const std::string& errPath);

}  // namespace orvik::testing
