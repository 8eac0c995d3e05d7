// The exact distribution against a Monte Carlo of the same question, and the
// Monte Carlo's own speed in attempts per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

#include "model/processing.h"
#include "odds/budget_figures.h"
#include "odds/goal.h"
#include "odds/monte_carlo.h"
#include "odds/plan.h"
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

// The worst starts a game can reach for the advisor's figures: +0 after the
// longest success run (-28) and after the longest failure run (+77).
constexpr ProcessState kWorstStarts[] = {{0, -28}, {0, 77}};

// What the advisor needs to +15 from the worst start, one piece at a time:
// distributions up to their 90th percentile (the medians and the 90th
// percentiles it shows), the means and the hidden grades.
void BM_WorstHeadsTo15(benchmark::State& state) {
    const ProcessState start = kWorstStarts[state.range(0)];
    const int which = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const ProcessChain chain(start, kProcessingCap);
        const Extent p90{0.9, 0};
        switch (which) {
            case 0:
                benchmark::DoNotOptimize(attemptsDistribution(chain, p90).percentile(0.9));
                break;
            case 1:
                benchmark::DoNotOptimize(goldDistribution(chain, p90).percentile(0.9));
                break;
            case 2:
                benchmark::DoNotOptimize(stonesDistribution(chain, p90).percentile(0.9));
                break;
            default:
                benchmark::DoNotOptimize(processMeans(chain));
                benchmark::DoNotOptimize(hiddenGradeChances(chain));
                break;
        }
    }
}
BENCHMARK(BM_WorstHeadsTo15)
    ->ArgNames({"streak_m28_or_77", "attempts_gold_stones_rest"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// The whole gold and 万年玄石 distributions to +15 (to less than 1e-12 of
// the mass left), as the command line and the report use them.
void BM_WholeSpendTo15(benchmark::State& state) {
    const bool gold = state.range(0) == 0;
    for (auto _ : state) {
        const ProcessChain chain(kFresh, kProcessingCap);
        benchmark::DoNotOptimize(
            (gold ? goldDistribution(chain) : stonesDistribution(chain)).percentile(0.99));
    }
}
BENCHMARK(BM_WholeSpendTo15)->ArgName("gold0_stones1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The cheapest boost plan of each family (seven-hole, helmet, shoes).
void BM_CheapestBoosts(benchmark::State& state) {
    const auto f = static_cast<Family>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(cheapestBoosts(f));
}
BENCHMARK(BM_CheapestBoosts)->ArgName("family")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The pieces of the goal benchmarks: a fresh seven-hole piece, a helmet
// half done, a processed seven-hole piece with two holes, and shoes with
// one hole at +3.
const PieceState kPieces[] = {
    {Family::SevenHole, 0, {0, 0}},
    {Family::Helmet, 2, {6, -8}},
    {Family::SevenHole, 2, {12, -5}},
    {Family::ShoeShield, 1, {3, 2}},
};

// After a change of price (the boost item's, different at every iteration)
// or of goal: the family's plan, this piece's plans in both orders and the
// processing means they price a destruction with.
void BM_PlansAfterAChange(benchmark::State& state) {
    const PieceState piece = kPieces[state.range(0)];
    const Goal goal{static_cast<int>(state.range(1)), kMostHoles};
    Prices prices;
    for (auto _ : state) {
        prices.boost = prices.boost == 14'000 ? 9'000 : 14'000;
        const PieceOdds odds(piece, goal, prices);
        benchmark::DoNotOptimize(odds.expectedCost(odds.cheaperOrder()));
    }
}
BENCHMARK(BM_PlansAfterAChange)
    ->ArgNames({"piece", "goal_level"})
    ->ArgsProduct({{0, 1, 2}, {10, 15}})
    ->Unit(benchmark::kMillisecond);

// The exact budget figures: the chance within 5 000 万 (at the player's
// prices), the budgets for 50 % and 90 %, and a chart of ten budgets. The
// plans are worked out before; what is timed is the distribution and its
// figures.
void BM_BudgetFigures(benchmark::State& state) {
    const PieceOdds odds(kPieces[state.range(0)], Goal{static_cast<int>(state.range(1)), kMostHoles},
                         Prices{});
    for (auto _ : state) benchmark::DoNotOptimize(budgetFigures(odds, 50'000'000, 10));
}
BENCHMARK(BM_BudgetFigures)
    ->ArgNames({"piece", "goal_level"})
    ->ArgsProduct({{0, 1, 2}, {10, 12, 15}})
    ->Unit(benchmark::kMillisecond);

// The same work in slices, as the advisor does it: the longest single step
// of advance(1) and then of the figures' steps (a chart of 20), which a
// front end groups into slices of a few milliseconds. Each step is timed by
// the thread's processor time, which a busy machine's other work does not
// lengthen; `longest_wall_ms` is the same by the clock.
void BM_BudgetLongestStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const PieceOdds odds(kPieces[state.range(0)], Goal{static_cast<int>(state.range(1)), kMostHoles},
                         Prices{});
    double longest = 0, longestWall = 0, first = 0, made = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const double t0 = cpuMs();
        BudgetOdds b(odds, 50'000'000, 20);
        made = std::max(made, cpuMs() - t0);
        std::optional<FigureSteps> figures;
        for (bool done = false; !done;) {
            const double t1 = cpuMs();
            const auto w1 = Clock::now();
            if (!b.done()) {
                b.advance(1);
            } else if (!figures) {
                figures.emplace(b, odds, 50'000'000);
            } else {
                done = figures->advance();
            }
            const double ms = cpuMs() - t1;
            if (!first) first = ms;
            longest = std::max(longest, ms);
            longestWall =
                std::max(longestWall, std::chrono::duration<double, std::milli>(Clock::now() - w1).count());
            ++steps;
        }
        benchmark::DoNotOptimize(figures->figures().for50);
    }
    // Making the stepper is part of a front end's task too.
    state.counters["made_ms"] = made;
    state.counters["first_step_ms"] = first;
    state.counters["longest_step_ms"] = longest;
    state.counters["longest_wall_ms"] = longestWall;
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BudgetLongestStep)
    ->ArgNames({"piece", "goal_level"})
    ->ArgsProduct({{0, 1, 2, 3}, {10, 15}})
    ->Unit(benchmark::kMillisecond);

// What `furnace-odds budget --spares helmet,seven,shoe` works out for the
// default goal from scratch: plans, budget figures, the game-over chance and
// the two capped plans.
void BM_BudgetCommand(benchmark::State& state) {
    const SparePiece spares[] = {{Family::Helmet, 0}, {Family::SevenHole, 0}, {Family::ShoeShield, 0}};
    for (auto _ : state) {
        const PieceOdds odds(kPieces[0], Goal{}, Prices{});
        const BudgetFigures f = *budgetFigures(odds, 50'000'000, 10);
        benchmark::DoNotOptimize(gameOverChance(odds.plan(f.order).loss, spares, Goal{}, Prices{}));
        for (const double cap : {0.10, 0.01}) benchmark::DoNotOptimize(odds.cappedPlan(f.order, spares, cap));
    }
}
BENCHMARK(BM_BudgetCommand)->Unit(benchmark::kMillisecond);

// The same question by simulation, a million runs to +15 on two threads
// keeping every run's attempts for the percentiles, against the exact
// answers, as ratios of wall time: for the attempts alone, and for all the
// figures the process command prints.
void BM_ExactOverMonteCarlo(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    constexpr int kRepeats = 20;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRepeats; ++i) {
            benchmark::DoNotOptimize(
                attemptsDistribution(ProcessChain(kFresh, kProcessingCap)).percentile(0.99));
        }
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(processOdds(kFresh, kProcessingCap));
        const auto t2 = Clock::now();
        const ProcessSample s = sampleProcess(kFresh, kProcessingCap, 1'000'000, 2, 1, true);
        benchmark::DoNotOptimize(s.attemptsByRun.data());
        const auto t3 = Clock::now();
        const double attempts = seconds(t1 - t0) / kRepeats, everything = seconds(t2 - t1),
                     mc = seconds(t3 - t2);
        state.counters["exact_attempts_ms"] = 1e3 * attempts;
        state.counters["exact_all_ms"] = 1e3 * everything;
        state.counters["monte_carlo_ms"] = 1e3 * mc;
        state.counters["mc_attempts_per_s"] = s.attempts.mean * 1e6 / mc;
        state.counters["ratio_attempts"] = mc / attempts;
        state.counters["ratio_all"] = mc / everything;
    }
}
BENCHMARK(BM_ExactOverMonteCarlo)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Raw simulation speed on `threads` threads, per second of wall time and
// per second of processor time summed over the threads (the second does not
// drop when other work shares the cores).
void BM_MonteCarloAttemptsPerSecond(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    std::uint64_t seed = 1;
    double attempts = 0;
    const std::clock_t cpu0 = std::clock();
    for (auto _ : state) {
        const ProcessSample s = sampleProcess(kFresh, kProcessingCap, 20'000, threads, seed++);
        attempts += s.attempts.mean * 20'000;
    }
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    state.counters["attempts/s"] = benchmark::Counter(attempts, benchmark::Counter::kIsRate);
    state.counters["attempts/cpu_s"] = attempts / cpu;
}
BENCHMARK(BM_MonteCarloAttemptsPerSecond)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace furnace::odds
