#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace orvik::testing {

struct Finished {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// Runs `program` with `args`, standard input empty and the "C" locale, and waits for it. Its
// output goes to `outPath` when one is given (then `out` stays empty), else it is collected.
inline Finished runProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::string& outPath = {}) {
    TempDir scratch;
    const std::string out = outPath.empty() ? scratch.file("out") : outPath;
    const std::string err = scratch.file("err");

    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string locale = "LC_ALL=C";
    char* envp[] = {locale.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    Finished finished;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return finished;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (outPath.empty())
        finished.out = readBytes(out).value_or("");
    finished.err = readBytes(err).value_or("");
    return finished;
}

}  // namespace orvik::testing
