// SPDX-License-Identifier: GPL-3.0-or-later
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

// Starts the program with its standard input empty, its standard output on a new pipe, made
// non-blocking when asked, and its error channel into the file `err`. The pipe's reading end is
// left in `reader`; 0 when the program did not start.
pid_t startOnPipe(const std::string& program, const std::vector<std::string>& args,
                  const std::string& err, bool nonBlocking, int& reader) {
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return 0;
    }
    // The flag belongs to the pipe's open end, which the program shares.
    if (nonBlocking)
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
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
        return 0;
    }
    reader = ends[0];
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
    Finished finished;
    int reader = -1;
    const pid_t pid = startOnPipe(program, args, err, false, reader);
    if (pid == 0)
        return finished;
    char block[4096];
    const ssize_t got = ::read(reader, block, sizeof block);
    if (got > 0)
        finished.out.assign(block, static_cast<std::size_t>(got));
    ::close(reader);
    waitFor(pid, finished);
    finished.err = readBytes(err).value_or("");
    return finished;
}

Finished runIntoSlowNonBlockingPipe(const std::string& program,
                                    const std::vector<std::string>& args) {
    using namespace std::chrono_literals;
    TempDir scratch;
    const std::string err = scratch.file("err");
    Finished finished;
    int reader = -1;
    const pid_t pid = startOnPipe(program, args, err, true, reader);
    if (pid == 0)
        return finished;
    // Until the pipe is half full, or the program has closed it by ending.
    const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (int held = 0; ::ioctl(reader, FIONREAD, &held) == 0 && held < capacity / 2 &&
                       std::chrono::steady_clock::now() < deadline;) {
        pollfd ended{reader, POLLIN, 0};
        if (::poll(&ended, 1, 0) > 0 && (ended.revents & POLLHUP) != 0)
            break;
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(100ms);
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(reader, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        finished.out.append(block, static_cast<std::size_t>(got));
        std::this_thread::sleep_for(1ms);
    }
    ::close(reader);
    waitFor(pid, finished);
    finished.err = readBytes(err).value_or("");
    return finished;
}

}  // namespace orvik::testing
