// How long the advisor takes to update, for the states that cost it most:
// a first look at a state (nothing cached, the boost plans not yet worked
// out), a state seen before, and an unchanged one. One frame is 16 ms.
#include <benchmark/benchmark.h>

#include "advisor/advisor.h"
#include "advisor/figures.h"
#include "odds/plan.h"

namespace furnace::advisor {
namespace {

AdvisorInput worstState(int which) {
    AdvisorInput in;
    in.profession = 1;
    in.piece = 1;            // a seven-hole staff
    in.panel = Panel::None;  // both furnaces' figures
    switch (which) {
        case 0:  // +0 after the longest success run, no holes
        case 1:  // the same after the longest failure run
            // With the heaviest luck line too, to +15 and far in its tail,
            // which no piece at +0 carries: a bound from above.
            in.streak = which == 0 ? -28 : 77;
            in.luck = {true, 0, in.streak, 15, 9000, 1200000, 9000, 1200000};
            break;
        default:  // +12 in an auto run at 16x, luck from +0
            in.level = 12;
            in.streak = -8;
            in.processingGrade = 1;
            in.holes = 4;
            in.panel = Panel::Processing;
            in.autoRunning = true;
            in.autoTarget = 15;
            in.autoAttempts = 300;
            in.autoIntervalMs = 94;
            in.luck = {true, 0, 0, 12, 1200, 130000, 900, 95000};
            break;
    }
    return in;
}

void BM_FirstUpdate(benchmark::State& state) {
    const AdvisorInput in = worstState(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Advisor advisor;
        benchmark::DoNotOptimize(advisor.update(in).rows.data());
    }
}
BENCHMARK(BM_FirstUpdate)->ArgName("state")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Two states in turn, both seen before: the figures come from the cache and
// only the rows are written again.
void BM_StateSeenBefore(benchmark::State& state) {
    const AdvisorInput a = worstState(0), b = worstState(2);
    Advisor advisor;
    advisor.update(a);
    advisor.update(b);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(advisor.update(flip ? a : b).rows.data());
        flip = !flip;
    }
}
BENCHMARK(BM_StateSeenBefore)->Unit(benchmark::kMicrosecond);

void BM_Unchanged(benchmark::State& state) {
    const AdvisorInput in = worstState(0);
    Advisor advisor;
    advisor.update(in);
    for (auto _ : state) benchmark::DoNotOptimize(advisor.update(in).rows.data());
}
BENCHMARK(BM_Unchanged)->Unit(benchmark::kMicrosecond);

// A price or the goal changed on the punching panel of a +12 staff with four
// holes and three spare pieces: the plans, the game-over chance, the capped
// plan and the goal's means worked out again (the budget's distribution is
// worked out after, in slices). Range: 0 a boost item's price, 1 the goal,
// 2 the boost item at the least price a player can set (1 or 2 coins),
// where the search over counts runs furthest.
void BM_AfterAChangeOfPriceOrGoal(benchmark::State& state) {
    AdvisorInput in;
    in.profession = 1;
    in.piece = 1;
    in.level = 12;
    in.holes = 4;
    in.panel = Panel::Punching;
    in.spares = {{Family::SevenHole, 0}, {Family::Helmet, 0}, {Family::ShoeShield, 0}};
    in.settings.plan = PlanChoice::AtMost1;
    const bool goal = state.range(0) == 1;
    Advisor advisor;
    for (auto _ : state) {
        if (goal) {
            in.settings.goal.level = in.settings.goal.level == 13 ? 14 : 13;
        } else if (state.range(0) == 2) {
            in.settings.prices.boost = in.settings.prices.boost == 1 ? 2 : 1;
        } else {
            in.settings.prices.boost = in.settings.prices.boost == 9'000 ? 8'000 : 9'000;
        }
        // Each change is new to the advisor: its caches hold the last few.
        in.settings.prices.stone = in.settings.prices.stone % 1000 + 1;
        benchmark::DoNotOptimize(advisor.update(in).rows.data());
    }
}
BENCHMARK(BM_AfterAChangeOfPriceOrGoal)
    ->ArgName("price0_goal1_cheapest2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

// The pieces of a first update of state 0: the processing figures (+10 and
// +15), the punching figures with the family's plan, the luck figures.
void BM_Pieces(benchmark::State& state) {
    const AdvisorInput in = worstState(0);
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        switch (which) {
            case 0:
                benchmark::DoNotOptimize(processingFigures(in.level, in.streak, in.processingGrade));
                break;
            case 1: {
                const odds::PieceOdds piece({Family::SevenHole, in.holes, {in.level, in.streak}}, {}, {});
                const odds::PiecePlan& plan = piece.plan(odds::Order::PunchFirst);
                benchmark::DoNotOptimize(punchingFigures(piece, in.boosts, plan, plan.loss));
                break;
            }
            default:
                benchmark::DoNotOptimize(luckFigures(in.luck));
                break;
        }
    }
}
BENCHMARK(BM_Pieces)->ArgName("processing0_punching1_luck2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furnace::advisor
