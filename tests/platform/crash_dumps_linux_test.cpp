// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/crash_dumps.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace orvik::testing {
namespace {

TEST(CrashDumps, TheProcessIsNeitherDumpableNorAllowedACore) {
    platform::keepOutOfCrashDumps();
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, 0u);
    EXPECT_EQ(limit.rlim_max, 0u);
}

std::string buildProgram(const char* relative) {
    return utf8Of(
        fsPath(platform::joinPath(platform::programDirectory(), relative)).lexically_normal());
}

// A program started in a folder of its own with cores allowed as far as the hard limit goes, and
// its standard output on a pipe.
class Started {
  public:
    Started(const std::string& folder, std::vector<std::string> command,
            std::vector<std::string> environment)
        : command_(std::move(command)), environment_(std::move(environment)) {
        std::vector<char*> argv, envp;
        for (std::string& word : command_)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& variable : environment_)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        // The child has cores allowed from its first moment, so that whenever its limit reads
        // 0 the program has lowered it.
        rlimit before{};
        ::getrlimit(RLIMIT_CORE, &before);
        const rlimit allowed{before.rlim_max, before.rlim_max};
        ::setrlimit(RLIMIT_CORE, &allowed);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and exec.
            ::dup2(ends[1], STDOUT_FILENO);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::setrlimit(RLIMIT_CORE, &before);
        ::close(ends[1]);
        out_ = ends[0];
    }
    ~Started() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }

    // Waits until the child runs the program rather than a copy of the test; false if it never
    // does.
    bool awaitExec() const {
        const std::string expected = utf8Of(std::filesystem::canonical(fsPath(command_.front())));
        const std::string link = "/proc/" + std::to_string(pid_) + "/exe";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            char target[4096];
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
            if (length > 0 &&
                std::string_view(target, static_cast<std::size_t>(length)) == expected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    int out() const { return out_; }

    // The soft limit on its core files, as /proc shows it to anyone; -1 when it cannot be read.
    long long coreLimit() const {
        std::ifstream limits("/proc/" + std::to_string(pid_) + "/limits");
        for (std::string line; std::getline(limits, line);) {
            if (line.rfind("Max core file size", 0) == 0) {
                std::istringstream fields(line.substr(18));
                std::string soft;
                fields >> soft;
                return soft == "unlimited" ? std::numeric_limits<long long>::max()
                                           : std::stoll(soft);
            }
        }
        return -1;
    }

    // Aborts it, as a crash would, and tells whether the system says it dumped a core.
    bool abortDumpedCore() {
        ::kill(pid_, SIGABRT);
        int status = 0;
        waited_ = ::waitpid(pid_, &status, 0) == pid_;
        EXPECT_TRUE(waited_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT)
            << "it ended otherwise than by the abort, status " << status;
        return waited_ && WIFSIGNALED(status) && WCOREDUMP(status);
    }

  private:
    std::vector<std::string> command_, environment_;
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
};

struct Program {
    const char* name;
    std::string path;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // besides HOME and the XDG folders
    bool writes;                           // fills its output pipe, as orvik-gen does

    friend void PrintTo(const Program& program, std::ostream* out) { *out << program.path; }
};

std::vector<Program> programs() {
    std::vector<Program> list{
        {"OrvikGenWhileItWrites",
         buildProgram(ORVIK_GEN_RELATIVE),
         {"-n", "100000000"},
         {"LC_ALL=C"},
         true},
    };
#ifdef ORVIK_WINDOW_RELATIVE
    list.push_back({"TheWindow",
                    buildProgram(ORVIK_WINDOW_RELATIVE),
                    {},
                    {"LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen"},
                    false});
#endif
    return list;
}

class CrashOf : public ::testing::TestWithParam<Program> {};

// A crash of the program, with cores allowed as `ulimit -c unlimited` allows them, leaves no core
// in its working folder. A program that does nothing about it, aborted alike, shows that this
// system writes cores there at all.
TEST_P(CrashOf, LeavesNoCoreFile) {
    const Program& program = GetParam();
    {
        TempDir control;
        Started sleeper(control.path(), {"/bin/sleep", "60"}, {});
        ASSERT_TRUE(sleeper.awaitExec());
        if (!sleeper.abortDumpedCore() || control.entries().empty())
            GTEST_SKIP() << "this system writes no core files into the working folder "
                            "(core_pattern, or a hard limit of 0)";
    }

    TempDir folder, home;
    std::vector<std::string> environment = program.environment;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment.push_back(std::string(variable) + "=" + home.path());
    std::vector<std::string> command{program.path};
    command.insert(command.end(), program.arguments.begin(), program.arguments.end());
    Started started(folder.path(), command, environment);
    ASSERT_TRUE(started.awaitExec());

    if (program.writes) {
        // Passwords on their way out: the pipe fills and the program waits with a full buffer.
        char block[4096];
        ASSERT_GT(::read(started.out(), block, sizeof block), 0);
    }
    // The programs lower it first thing, once the dynamic loader is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started.coreLimit() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(started.coreLimit(), 0) << "its core limit was never lowered";

    EXPECT_FALSE(started.abortDumpedCore());
    EXPECT_TRUE(folder.entries().empty()) << "left in the folder: " << folder.entries().front();
}

INSTANTIATE_TEST_SUITE_P(Programs, CrashOf, ::testing::ValuesIn(programs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvik::testing
