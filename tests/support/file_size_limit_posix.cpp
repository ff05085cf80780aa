// SPDX-License-Identifier: GPL-3.0-or-later
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {

std::string inChildWithFileSizeLimit(std::uint64_t limit, const std::function<std::string()>& body,
                                     Signal signal) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::signal(SIGXFSZ, signal == Signal::Ignored ? SIG_IGN : SIG_DFL);
        const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        const std::string report = body();
        const ssize_t ignored = ::write(channel[1], report.data(), report.size());
        static_cast<void>(ignored);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char chunk[256];
    for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        report.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return report;
}

Finished runWithFileSizeLimit(std::uint64_t limit, const std::string& program,
                              const std::vector<std::string>& args, const std::string& output) {
    TempDir scratch;
    const std::string err = scratch.file("err");
    // Made before the fork: the child may only make calls that are safe between fork and exec.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    char locale[] = "LC_ALL=C";
    char* environment[] = {locale, nullptr};
    const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};

    Finished finished;
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || error < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(error, 2) < 0)
            ::_exit(126);
        ::signal(SIGXFSZ, SIG_DFL);
        ::setrlimit(RLIMIT_FSIZE, &cap);
        ::execve(program.c_str(), argv.data(), environment);
        ::_exit(127);
    }
    if (child < 0) {
        ADD_FAILURE() << "no child for " << program;
        return finished;
    }
    int status = 0;
    if (::waitpid(child, &status, 0) == child) {
        finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        finished.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    finished.err = readBytes(err).value_or("");
    return finished;
}

}  // namespace orvik::testing
