// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {
namespace {

struct Words {
    std::vector<std::string> words;
    std::vector<char*> pointers;

    Words(const std::string& program, const std::vector<std::string>& args) : words{program} {
        words.insert(words.end(), args.begin(), args.end());
        for (std::string& word : words)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
};

// The given variables, then the "C" locale unless they set LC_ALL themselves.
struct Environment {
    std::vector<std::string> variables;
    std::vector<char*> pointers;

    explicit Environment(const std::vector<std::string>& extra) : variables(extra) {
        bool locale = false;
        for (const std::string& variable : variables)
            locale = locale || variable.rfind("LC_ALL=", 0) == 0;
        if (!locale)
            variables.emplace_back("LC_ALL=C");
        for (std::string& variable : variables)
            pointers.push_back(variable.data());
        pointers.push_back(nullptr);
    }
};

void waitFor(pid_t pid, Finished& finished) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return;
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Starts the program with the given file actions, which it takes; 0 when it could not start.
pid_t start(const std::string& program, const std::vector<std::string>& args,
            posix_spawn_file_actions_t& actions, const std::vector<std::string>& extra = {}) {
    Words words(program, args);
    Environment environment(extra);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, words.pointers.data(),
                                    environment.pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return 0;
    }
    return pid;
}

}  // namespace

Finished runProgram(const std::string& program, const std::vector<std::string>& args,
                    const Output& output, const std::vector<std::string>& environment,
                    const Console&) {
    TempDir scratch;
    const std::string out = scratch.file("out");
    const std::string err = scratch.file("err");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    switch (output.kind) {
        case Output::Kind::Collected:
        case Output::Kind::File:
            posix_spawn_file_actions_addopen(
                &actions, 1, output.kind == Output::Kind::File ? output.path.c_str() : out.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case Output::Kind::Refusing:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Finished finished;
    if (const pid_t pid = start(program, args, actions, environment))
        waitFor(pid, finished);
    collectOutput(finished, output, out, err);
    return finished;
}

Finished runAndCloseOutputEarly(const std::string& program, const std::vector<std::string>& args) {
    TempDir scratch;
    const std::string err = scratch.file("err");
    int ends[2];
    Finished finished;
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return finished;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = start(program, args, actions);
    ::close(ends[1]);
    if (pid == 0) {
        ::close(ends[0]);
        return finished;
    }
    char block[4096];
    const ssize_t got = ::read(ends[0], block, sizeof block);
    if (got > 0)
        finished.out.assign(block, static_cast<std::size_t>(got));
    ::close(ends[0]);
    waitFor(pid, finished);
    finished.err = readBytes(err).value_or("");
    return finished;
}

}  // namespace orvik::testing
