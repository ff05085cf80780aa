// The cost of one 999-symbol password in each mode, beside the cost of its draws alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "generation/charset.h"
#include "generation/key_grid.h"
#include "generation/neighbourhood.h"
#include "generation/random.h"
#include "platform/clock.h"

namespace {

using namespace orvik::generation;

// L = 999, G = 3, uppercase on: 333 groups of (anchor: reseed + 2 draws) and 3 steps of
// (reseed + direction + uppercase), then the tail anchor.
constexpr int kNeighbourhoodDraws = 333 * (2 + 3 * 2) + 2;
constexpr int kNeighbourhoodReseeds = 333 * 4 + 1;
// n = 84: a draw is refused with probability 0.5 / 84.
constexpr int kCharsetDraws = 1005;

void NeighbourhoodPassword999(benchmark::State& state) {
    KeyGrid grid;
    fillKeyGrid(grid);
    orvik::platform::SystemClock clock;
    SecureRandom random;
    Draws draws(random, clock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildNeighbourhood(grid, {999, 1, 3}, true, draws));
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

void CharsetPassword999(benchmark::State& state) {
    orvik::platform::SystemClock clock;
    SecureRandom random;
    Draws draws(random, clock);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildCharset(999, {true, true, true}, draws));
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

static_assert(kNeighbourhoodReseeds == 1333);

// Prints as usual, and keeps each benchmark's median time for the comparisons at the end.
class MedianReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;  // nanoseconds
};

void compare(const MedianReporter& reporter, const char* password, const char* draws) {
    const auto p = reporter.medians.find(password);
    const auto d = reporter.medians.find(draws);
    if (p == reporter.medians.end() || d == reporter.medians.end())
        return;
    std::printf("%-26s %8.1f us = %4.2fx its draws alone (targets: under 50 us, within 3x)\n",
                password, p->second / 1000.0, p->second / d->second);
}

}  // namespace

int main(int argc, char** argv) {
    // Medians of repeated runs, unless the caller asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=10";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    compare(reporter, "NeighbourhoodPassword999", "NeighbourhoodDrawsAlone");
    compare(reporter, "CharsetPassword999", "CharsetDrawsAlone");
    benchmark::Shutdown();
    return 0;
}
