// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one 999-symbol password in each mode, beside the cost of its draws alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "generation/builders/charset.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/neighbourhood.h"
#include "generation/random/compact_choices.h"
#include "generation/random/random.h"
#include "platform/clock.h"

namespace {

using namespace orvik::generation;

// L = 999, G = 3, uppercase on: 333 groups of (anchor: reseed + 2 draws) and 3 steps of
// (reseed + direction + uppercase), then the tail anchor.
constexpr int kNeighbourhoodDraws = 333 * (2 + 3 * 2) + 2;
constexpr int kNeighbourhoodReseeds = 333 * 4 + 1;
static_assert(kNeighbourhoodReseeds == 1333);
// n = 84: a draw is refused with probability 0.5 / 84.
constexpr int kCharsetDraws = 1005;
constexpr NeighbourhoodSettings kNeighbourhood{999, 1, 3};
constexpr CharsetOptions kCharset{true, true, true};

// Counts the 64-bit words a build takes, so that its draws alone can be timed.
class WordCounter final : public RandomSource {
  public:
    explicit WordCounter(RandomSource& inner) : inner_(inner) {}
    void reseed(std::uint32_t seconds) override { inner_.reseed(seconds); }
    float draw() override { return inner_.draw(); }
    std::uint64_t drawBits() override {
        ++words;
        return inner_.drawBits();
    }
    long words = 0;

  private:
    RandomSource& inner_;
};

template <typename Build>
long wordsSpentBy(const Build& build) {
    SecureRandom random;
    WordCounter counter(random);
    CompactChoices choices(counter);
    constexpr int kPasswords = 1000;
    for (int i = 0; i < kPasswords; ++i)
        build(choices);
    return counter.words / kPasswords;
}

// The window's builds: described draws, one builder a password.
void NeighbourhoodPassword999(benchmark::State& state) {
    KeyGrid grid;
    fillKeyGrid(grid);
    orvik::platform::SystemClock clock;
    SecureRandom random;
    Draws draws(random, clock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildNeighbourhood(grid, kNeighbourhood, true, draws));
    }
}
BENCHMARK(NeighbourhoodPassword999);

void NeighbourhoodDrawsAlone(benchmark::State& state) {
    SecureRandom random;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kNeighbourhoodDraws; ++i)
            sum += random.draw();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(NeighbourhoodDrawsAlone);

// The draws and, before each step, the reseed from the clock that the described sequence asks.
void NeighbourhoodDrawsAndReseedsAlone(benchmark::State& state) {
    orvik::platform::SystemClock clock;
    SecureRandom random;
    Draws draws(random, clock);
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kNeighbourhoodReseeds; ++i) {
            draws.reseed();
            sum += draws.draw() + draws.draw();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(NeighbourhoodDrawsAndReseedsAlone);

void CharsetPassword999(benchmark::State& state) {
    orvik::platform::SystemClock clock;
    SecureRandom random;
    Draws draws(random, clock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildCharset(999, kCharset, draws));
    }
}
BENCHMARK(CharsetPassword999);

void CharsetDrawsAlone(benchmark::State& state) {
    SecureRandom random;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kCharsetDraws; ++i)
            sum += random.draw();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CharsetDrawsAlone);

// orvik-gen's builds: the builder made once, exact choices from few bits.
template <typename Builder>
void compactPassword(benchmark::State& state, const Builder& builder) {
    SecureRandom random;
    CompactChoices choices(random);
    std::string password;
    for (auto _ : state) {
        password.clear();
        builder.build(choices, password);
        benchmark::DoNotOptimize(password.data());
    }
}

// The same words alone; these builds make no reseed.
template <typename Builder>
void compactDrawsAlone(benchmark::State& state, const Builder& builder) {
    std::string password;
    const long words = wordsSpentBy([&](CompactChoices& choices) {
        password.clear();
        builder.build(choices, password);
    });
    state.counters["words"] = static_cast<double>(words);
    SecureRandom random;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (long i = 0; i < words; ++i)
            sum += random.drawBits();
        benchmark::DoNotOptimize(sum);
    }
}

KeyGrid filledGrid() {
    KeyGrid grid;
    fillKeyGrid(grid);
    return grid;
}
const KeyGrid kGrid = filledGrid();
const NeighbourhoodBuilder kNeighbours(kGrid, kNeighbourhood, true);
const CharsetBuilder kSymbols(999, kCharset);

void CompactNeighbourhoodPassword999(benchmark::State& state) {
    compactPassword(state, kNeighbours);
}
BENCHMARK(CompactNeighbourhoodPassword999);
void CompactNeighbourhoodDrawsAlone(benchmark::State& state) {
    compactDrawsAlone(state, kNeighbours);
}
BENCHMARK(CompactNeighbourhoodDrawsAlone);
void CompactCharsetPassword999(benchmark::State& state) {
    compactPassword(state, kSymbols);
}
BENCHMARK(CompactCharsetPassword999);
void CompactCharsetDrawsAlone(benchmark::State& state) {
    compactDrawsAlone(state, kSymbols);
}
BENCHMARK(CompactCharsetDrawsAlone);

// The floor: 999 symbols, each one byte of the generator's keystream mapped onto 64 symbols.
void KeystreamFloor999(benchmark::State& state) {
    static constexpr char kSymbols[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+";
    SecureRandom random;
    std::string password;
    for (auto _ : state) {
        password.resize(999);
        char* out = password.data();
        for (std::size_t i = 0; i < 999; i += 8) {
            const std::uint64_t bytes = random.drawBits();
            for (std::size_t j = 0; j < 8 && i + j < 999; ++j)
                out[i + j] = kSymbols[(bytes >> (8 * j)) & 63];
        }
        benchmark::DoNotOptimize(password.data());
    }
}
BENCHMARK(KeystreamFloor999);

void OneDraw(benchmark::State& state) {
    SecureRandom random;
    for (auto _ : state)
        benchmark::DoNotOptimize(random.draw());
}
BENCHMARK(OneDraw);

void ReseedSameTime(benchmark::State& state) {
    SecureRandom random;
    random.reseed(1);
    for (auto _ : state) {
        random.reseed(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReseedSameTime);

void ReseedNewTime(benchmark::State& state) {
    SecureRandom random;
    std::uint32_t t = 0;
    for (auto _ : state) {
        random.reseed(++t);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReseedNewTime);

void SystemClockRead(benchmark::State& state) {
    orvik::platform::SystemClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.secondsOfDay());
}
BENCHMARK(SystemClockRead);

// Prints as usual, and keeps each benchmark's median time for the comparisons at the end.
class MedianReporter final : public benchmark::ConsoleReporter {
  public:
    // Plain text: a reporter of one's own takes no colour setting from the command line, and
    // colour codes would only clutter a log.
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;  // nanoseconds
};

void compare(const MedianReporter& reporter, const char* password, const char* baseline,
             double target = 1.3) {
    const auto p = reporter.medians.find(password);
    const auto b = reporter.medians.find(baseline);
    if (p == reporter.medians.end() || b == reporter.medians.end())
        return;
    const double ratio = p->second / b->second;
    std::printf("%-32s %8.1f us = %4.2fx %s   target <= %.1fx   %s\n", password, p->second / 1000.0,
                ratio, baseline, target, ratio <= target ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
    // Medians of repeated runs, unless the caller asks otherwise: the caller's flags come
    // after these, and the last of a flag counts.
    std::string repetitions = "--benchmark_repetitions=10";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repetitions.data(), aggregates.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    compare(reporter, "NeighbourhoodPassword999", "NeighbourhoodDrawsAlone");
    compare(reporter, "NeighbourhoodPassword999", "NeighbourhoodDrawsAndReseedsAlone");
    compare(reporter, "CharsetPassword999", "CharsetDrawsAlone");
    // orvik-gen's builds against the floor of any password program, as its whole runs are.
    compare(reporter, "CompactNeighbourhoodPassword999", "KeystreamFloor999", 2.5);
    compare(reporter, "CompactCharsetPassword999", "KeystreamFloor999", 1.3);
    benchmark::Shutdown();
    return 0;
}
