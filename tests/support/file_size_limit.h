// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/process.h"

// A disk that runs out of room, made with a file-size limit on a child process; this holds for
// root too, for whom a read-only folder is no obstacle. Windows has no such limit per process.
namespace orvik::testing {

#ifdef _WIN32
inline constexpr bool kHasFileSizeLimit = false;
#else
inline constexpr bool kHasFileSizeLimit = true;
#endif
inline constexpr const char* kNoFileSizeLimit =
    "Windows has no per-process file size limit to make a disk run out of room";

// Runs `body` in a forked child whose files may not grow past `limit` bytes and returns what
// `body` returned there. A write past the limit fails with EFBIG: SIGXFSZ is ignored, or with
// Signal::Default left to what the program does of it, as a shell leaves it. POSIX only.
enum class Signal { Ignored, Default };
std::string inChildWithFileSizeLimit(std::uint64_t limit, const std::function<std::string()>& body,
                                     Signal signal = Signal::Ignored);

// Runs `program` as runProgram does, its standard output into the file `output`, under a limit
// of `limit` bytes on its files and with SIGXFSZ's default action, which ends a program that
// writes past it unless it says otherwise: as a shell runs it after `ulimit -f`. POSIX only.
Finished runWithFileSizeLimit(std::uint64_t limit, const std::string& program,
                              const std::vector<std::string>& args, const std::string& output);

}  // namespace orvik::testing
