// SPDX-License-Identifier: GPL-3.0-or-later
// Times whole programs without a shell around them: each is started with posix_spawn, its
// output sent to /dev/null, and timed from the spawn to the return of wait4, which also gives
// its peak resident memory. The programs take turns, round after round, so that all of them
// see the same machine; every round starts with the next program, so that none always follows
// the same one. Ratios are taken within each round and their median is reported with the
// spread, beside a target and whether it is met.
//
//   process_timer [--runs N] [--warmup N] [--title TEXT] [--instructions]
//                 [--time A/B=RATIO]... [--memory A/B=RATIO]...
//                 @NAME[:STATUS] PROGRAM [ARGUMENT]... [@NAME[:STATUS] PROGRAM ...]...
//
// A program is expected to exit with STATUS (0 unless given); any other end stops the timer.
// --time A/B=RATIO asks that A's time be at most RATIO times B's; --memory the same for the
// peak memory. With --instructions each run is made under callgrind, and the instructions it
// executes, which a busy machine does not change, stand in for its time (no memory then).
// The exit status is 0 when everything ran, whether or not targets were met.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::string name;
    int status = 0;
    std::vector<std::string> words;
    std::vector<double> milliseconds;
    std::vector<double> peakKilobytes;
};

enum class Measure { Time, Memory };

struct Target {
    Measure measure;
    std::string numerator, denominator;
    double ratio;
};

struct Run {
    double milliseconds;
    long peakKilobytes;
};

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Where callgrind writes, when instructions are counted.
std::string countFile;

std::string makeCountFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/callgrind.XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw std::runtime_error("no temporary file: " + std::string(std::strerror(errno)));
    close(fd);
    return path;
}

// The instructions callgrind counted, from its output file.
double countedInstructions(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        throw std::runtime_error("callgrind wrote no " + path);
    char line[4096];
    double count = -1;
    while (count < 0 && std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, "summary:", 8) == 0 || std::strncmp(line, "totals:", 7) == 0)
            count = std::strtod(std::strchr(line, ':') + 1, nullptr);
    }
    std::fclose(file);
    if (count < 0)
        throw std::runtime_error(path + " holds no instruction count");
    return count;
}

Run runOnce(const Program& program) {
    std::vector<std::string> words = program.words;
    if (!countFile.empty()) {
        words.insert(words.begin(),
                     {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + countFile});
    }
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const double start = now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error(words[0] + ": " + std::strerror(failed));
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    }
    const double end = now();

    if (!WIFEXITED(status) || WEXITSTATUS(status) != program.status) {
        const std::string how = WIFEXITED(status)
                                    ? "exit status " + std::to_string(WEXITSTATUS(status))
                                    : "signal " + std::to_string(WTERMSIG(status));
        throw std::runtime_error(program.name + " ended with " + how + " (expected exit status " +
                                 std::to_string(program.status) + ")");
    }
    if (!countFile.empty())
        return {countedInstructions(countFile) / 1e6, 0};
    return {end - start, usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const Program& find(const std::vector<Program>& programs, const std::string& name) {
    for (const Program& program : programs) {
        if (program.name == name)
            return program;
    }
    throw std::runtime_error("no program named " + name);
}

// "A/B=RATIO"
Target parseTarget(Measure measure, std::string_view text) {
    const auto slash = text.find('/');
    const auto equals = text.find('=');
    if (slash == text.npos || equals == text.npos || equals < slash)
        throw std::runtime_error("a target is A/B=RATIO, not " + std::string(text));
    char* end = nullptr;
    const std::string ratio(text.substr(equals + 1));
    const double value = std::strtod(ratio.c_str(), &end);
    if (end == ratio.c_str() || *end != '\0' || value <= 0)
        throw std::runtime_error("not a ratio: " + ratio);
    return {measure, std::string(text.substr(0, slash)),
            std::string(text.substr(slash + 1, equals - slash - 1)), value};
}

std::vector<double> roundRatios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return ratios;
}

std::string shown(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int timer(int argc, char** argv) {
    int runs = 15, warmup = 1;
    std::string title;
    std::vector<Target> targets;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!programs.empty() || word.starts_with('@')) {
            if (word.starts_with('@')) {
                Program program;
                const auto colon = word.find(':');
                program.name = std::string(word.substr(1, colon - 1));
                if (colon != word.npos)
                    program.status = std::atoi(std::string(word.substr(colon + 1)).c_str());
                programs.push_back(std::move(program));
            } else {
                programs.back().words.emplace_back(word);
            }
            continue;
        }
        if (word == "--instructions") {
            countFile = makeCountFile();
            continue;
        }
        if (i + 1 >= argc)
            throw std::runtime_error(std::string(word) + " needs a value");
        const std::string_view value = argv[++i];
        if (word == "--runs")
            runs = std::atoi(value.data());
        else if (word == "--warmup")
            warmup = std::atoi(value.data());
        else if (word == "--title")
            title = value;
        else if (word == "--time")
            targets.push_back(parseTarget(Measure::Time, value));
        else if (word == "--memory")
            targets.push_back(parseTarget(Measure::Memory, value));
        else
            throw std::runtime_error("unknown option " + std::string(word));
    }
    if (programs.empty() || runs < 3 || warmup < 0)
        throw std::runtime_error(
            "usage: process_timer [--runs N>=3] [--warmup N] [--title TEXT] [--instructions] "
            "[--time A/B=RATIO]... [--memory A/B=RATIO]... "
            "@NAME[:STATUS] PROGRAM [ARGUMENT]...");
    for (const Program& program : programs) {
        if (program.words.empty())
            throw std::runtime_error("@" + program.name + " names no program");
    }
    for (const Target& target : targets) {
        find(programs, target.numerator);
        find(programs, target.denominator);
        if (!countFile.empty() && target.measure == Measure::Memory)
            throw std::runtime_error("no memory is measured with --instructions");
    }

    const std::size_t n = programs.size();
    for (int round = 0; round < warmup + runs; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            Program& program = programs[(static_cast<std::size_t>(round) + k) % n];
            const Run run = runOnce(program);
            if (round >= warmup) {
                program.milliseconds.push_back(run.milliseconds);
                program.peakKilobytes.push_back(static_cast<double>(run.peakKilobytes));
            }
        }
    }

    if (!title.empty())
        std::printf("%s\n", title.c_str());
    const bool counted = !countFile.empty();
    if (counted) {
        std::remove(countFile.c_str());
        std::printf("%d runs of each under callgrind: instructions from spawn to exit\n", runs);
    } else {
        std::printf("%d interleaved runs of each, from spawn to exit, no shell\n", runs);
    }
    std::printf("  %-22s %10s %21s %14s\n", "", "median", "spread (min - max)",
                counted ? "" : "peak memory");
    for (const Program& program : programs) {
        const auto [low, high] =
            std::minmax_element(program.milliseconds.begin(), program.milliseconds.end());
        if (counted) {
            std::printf("  %-22s %8.2f M %8.2f - %6.2f M\n", program.name.c_str(),
                        median(program.milliseconds), *low, *high);
        } else {
            std::printf("  %-22s %7.1f ms %8.1f - %6.1f ms %11.0f kB\n", program.name.c_str(),
                        median(program.milliseconds), *low, *high, median(program.peakKilobytes));
        }
    }
    if (targets.empty())
        return 0;
    std::printf("  ratios: median of the runs' own ratios, spread (min - max), target\n");
    for (const Target& target : targets) {
        const Program& a = find(programs, target.numerator);
        const Program& b = find(programs, target.denominator);
        const bool time = target.measure == Measure::Time;
        const auto ratios = time ? roundRatios(a.milliseconds, b.milliseconds)
                                 : roundRatios(a.peakKilobytes, b.peakKilobytes);
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        const double ratio = median(ratios);
        const std::string pair = a.name + " / " + b.name;
        std::printf("  %-30s %-6s %6.3fx %6.3f - %6.3fx   target <= %sx   %s\n", pair.c_str(),
                    time ? (counted ? "instr." : "time") : "memory", ratio, *low, *high,
                    shown("%g", target.ratio).c_str(), ratio <= target.ratio ? "met" : "not met");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return timer(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "process_timer: %s\n", failure.what());
        return 1;
    }
}
