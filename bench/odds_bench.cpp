// The exact distribution against a Monte Carlo of the same question, and the
// Monte Carlo's own speed. The ratio of the first two shows what the exact
// path saves; the third reports attempts per second.
#include <benchmark/benchmark.h>

#include "model/processing.h"
#include "odds/monte_carlo.h"
#include "odds/process_odds.h"

namespace furnace::odds {
namespace {

constexpr ProcessState kFresh{0, 0};

// Attempts to +15 from a fresh piece: chain, distribution and its percentiles.
void BM_ExactAttemptsTo15(benchmark::State& state) {
    for (auto _ : state) {
        const ProcessChain chain(kFresh, kProcessingCap);
        const Distribution d = attemptsDistribution(chain);
        benchmark::DoNotOptimize(d.percentile(0.99));
    }
}
BENCHMARK(BM_ExactAttemptsTo15)->Unit(benchmark::kMicrosecond);

// Everything the process command prints: means, both distributions, hidden grades.
void BM_ExactEverythingTo15(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(processOdds(kFresh, kProcessingCap));
}
BENCHMARK(BM_ExactEverythingTo15)->Unit(benchmark::kMillisecond);

// The same question by simulation: a million runs to +15 on two threads,
// keeping every run's attempts for the percentiles.
void BM_MonteCarloMillionRunsTo15(benchmark::State& state) {
    std::uint64_t seed = 1;
    std::int64_t attempts = 0;
    for (auto _ : state) {
        const ProcessSample s = sampleProcess(kFresh, kProcessingCap, 1'000'000, 2, seed++, true);
        attempts += static_cast<std::int64_t>(s.attempts.mean * 1e6);
        benchmark::DoNotOptimize(s.attemptsByRun.data());
    }
    state.counters["attempts/s"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonteCarloMillionRunsTo15)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Raw simulation speed on `threads` threads.
void BM_MonteCarloAttemptsPerSecond(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    std::uint64_t seed = 1;
    std::int64_t attempts = 0;
    for (auto _ : state) {
        const ProcessSample s = sampleProcess(kFresh, kProcessingCap, 20'000, threads, seed++);
        attempts += static_cast<std::int64_t>(s.attempts.mean * 20'000);
    }
    state.counters["attempts/s"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonteCarloAttemptsPerSecond)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace furnace::odds
