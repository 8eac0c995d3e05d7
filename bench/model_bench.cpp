// One attempt of each kind against one bare roll, all on the real
// clock-reseeded source, so that an attempt's cost reads as a ratio.
#include <benchmark/benchmark.h>

#include "model/processing.h"
#include "model/punching.h"
#include "model/roll.h"

namespace furnace {
namespace {

void BM_BareRoll(benchmark::State& state) {
    ClockSource rng;
    for (auto _ : state) benchmark::DoNotOptimize(rng.draw());
}
BENCHMARK(BM_BareRoll);

void BM_ProcessingAttempt(benchmark::State& state) {
    ClockSource rng;
    SimState s;
    s.dqzb = 1;
    for (auto _ : state) {
        s.jgdj(1) = 5;  // below 10: one roll, as most attempts of a climb
        benchmark::DoNotOptimize(processAttempt(s, rng));
    }
}
BENCHMARK(BM_ProcessingAttempt);

void BM_PunchingAttempt(benchmark::State& state) {
    ClockSource rng;
    SimState s;
    s.dqzb = 1;
    recomputeCgl(s, 1, 1, 0);
    const PunchInputs in{0, 1, 1};
    for (auto _ : state) {
        s.kongshu(1) = 0;
        s.cgl = 0.8;
        benchmark::DoNotOptimize(punchAttempt(s, rng, in));
    }
}
BENCHMARK(BM_PunchingAttempt);

}  // namespace
}  // namespace furnace
