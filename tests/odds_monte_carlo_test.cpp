// The simulation against the model's own attempts and against the exact
// figures. Statistical checks use fixed seeds and allow 4 standard errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "model/roll.h"
#include "odds/monte_carlo.h"
#include "odds/plan.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"
#include "sampling.h"

namespace furnace::odds {
namespace {

// Each of three starts (+0, +9 with a streak of -8, +13 with a streak of 5) is run to the cap by
// the fast runner and by the model's own process, twenty seeds each, with one generator per side.
TEST(MonteCarlo, FastRunnerTakesTheModelsDrawsAndGivesItsRuns) {
    for (const ProcessState start : {ProcessState{0, 0}, ProcessState{9, -8}, ProcessState{13, 5}}) {
        // Built once per start and reused for every seed, so any run depends only on its start,
        // the cap and the generator passed to run.
        const FastProcessRunner fast(start, kProcessingCap);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            // Both sides start from the same seed; the check after the run only holds if the
            // source's draws are toUnitFloat of this same generator's outputs.
            SeededSource model(seed);
            Xoshiro256 gen(seed);
            const ProcessRun expected = processRunWithModel(start, kProcessingCap, model);
            // ProcessRun is compared whole with ==, so every field of the fast run must equal the
            // model's.
            EXPECT_EQ(fast.run(gen), expected) << "seed " << seed;
            // Both took the same number of draws: the next one matches too.
            EXPECT_EQ(model.draw(), toUnitFloat(gen.next()));
        }
    }
}

// Identical arguments with seed 99 must give identical per-run vectors, and changing only the seed
// to 100 must change the attempts of at least one of the 4000 runs.
TEST(MonteCarlo, SameSeedSameFigures) {
    const auto a = sampleProcess({3, 0}, 11, 4000, 2, 99, true);
    const auto b = sampleProcess({3, 0}, 11, 4000, 2, 99, true);
    EXPECT_EQ(a.attemptsByRun, b.attemptsByRun);
    EXPECT_EQ(a.goldByRun, b.goldByRun);
    const auto c = sampleProcess({3, 0}, 11, 4000, 2, 100, true);
    EXPECT_NE(a.attemptsByRun, c.attemptsByRun);
    const auto p = samplePunch(Family::Helmet, 0, {1, 2}, 500, 3, 5);
    const auto q = samplePunch(Family::Helmet, 0, {1, 2}, 500, 3, 5);
    // Exact equality of a mean of sampled costs holds only if both calls drew the same numbers in
    // the same order.
    EXPECT_EQ(p.costPerCompleted.mean, q.costPerCompleted.mean);
}

// One sampled case; runs sets how many independent runs feed each mean, and so how tight the
// allowed band is.
struct ProcessCase {
    ProcessState start;
    int target;
    std::int64_t runs;
};

// Found by googletest through argument lookup to describe a failing case, e.g. "+6 streak -8 to
// +12, 10000 runs".
void PrintTo(const ProcessCase& c, std::ostream* os) {
    *os << "+" << c.start.level << " streak " << c.start.streak << " to +" << c.target << ", " << c.runs
        << " runs";
}

class ProcessAgainstSample : public ::testing::TestWithParam<ProcessCase> {};

TEST_P(ProcessAgainstSample, ExactFiguresLieWithinFourStandardErrors) {
    const auto [start, target, runs] = GetParam();
    const ProcessOdds exact = processOdds(start, target);
    const ProcessSample mc = sampleProcess(start, target, runs, 2, 20240601, true);
    expectWithin(mc.attempts, exact.means.attempts, "attempts");
    expectWithin(mc.gold, exact.means.gold, "gold");
    expectWithin(mc.stones, exact.means.stones, "stones");
    // Grades 1 up to kMaxProcessingGrade are checked one by one; grade 0 is not compared.
    for (int g = 1; g <= kMaxProcessingGrade; ++g) {
        expectWithin(mc.hidden[static_cast<std::size_t>(g)], exact.hidden[static_cast<std::size_t>(g)],
                     "hidden grade");
    }
    // The share of runs at or below the exact median: a binomial proportion.
    const auto median = exact.attempts.percentile(0.5);
    double below = 0;
    for (const auto n : mc.attemptsByRun) below += n <= median ? 1 : 0;
    const double share = below / static_cast<double>(runs);
    const double p = exact.attempts.cdf(median);
    // Each run is at or below the median with chance p, so the share has standard error
    // sqrt(p(1-p)/runs); at p = 0.5 and 20000 runs that is about 0.0035, giving a band of about
    // 0.014.
    EXPECT_NEAR(share, p, 4 * std::sqrt(p * (1 - p) / static_cast<double>(runs)));
}

// Case names keep only letters and digits, so a negative streak is spelled out, e.g.
// "From6StreakMinus8To12".
INSTANTIATE_TEST_SUITE_P(Starts, ProcessAgainstSample,
                         ::testing::Values(ProcessCase{{0, 0}, 10, 20000}, ProcessCase{{10, 0}, 15, 10000},
                                           ProcessCase{{6, -8}, 12, 10000}, ProcessCase{{12, 5}, 15, 20000}),
                         [](const ::testing::TestParamInfo<ProcessCase>& p) {
                             const ProcessCase& c = p.param;
                             return "From" + std::to_string(c.start.level) + "Streak" +
                                    (c.start.streak < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(c.start.streak)) + "To" +
                                    std::to_string(c.target);
                         });

// A punching case: the family, the holes passed as the starting count, the boost items per hole,
// and the number of sampled runs.
struct PunchCase {
    Family family;
    int holes;
    BoostPlan plan;
    std::int64_t runs;
};

// The family is not printed; an empty plan reads "3 holes, boost, 5000 runs".
void PrintTo(const PunchCase& c, std::ostream* os) {
    *os << c.holes << " holes, boost";
    for (const auto b : c.plan) *os << " " << b;
    *os << ", " << c.runs << " runs";
}

class PunchAgainstSample : public ::testing::TestWithParam<PunchCase> {};

TEST_P(PunchAgainstSample, ExactFiguresLieWithinFourStandardErrors) {
    const PunchCase& c = GetParam();
    const PunchOdds exact = punchOdds(c.family, c.holes, c.plan);
    const PunchSample mc = samplePunch(c.family, c.holes, c.plan, c.runs, 2, 77);
    expectWithin(mc.full, exact.full, "chance of completing");
    expectWithin(mc.firstPieceCost, exact.cost, "cost of the first piece");
    expectWithin(mc.pieces, exact.piecesPerCompleted, "pieces per completed");
    expectWithin(mc.costPerCompleted, exact.costPerCompleted, "cost per completed");
    // The loop bound comes from the exact figures, so the sample must report at least as many
    // holes.
    for (std::size_t h = 0; h < exact.destroyedAt.size(); ++h) {
        expectWithin(mc.destroyedAt[h], exact.destroyedAt[h], "destroyed at a hole");
    }
}

// The ShoeShield plan 1, 8, 61, 106, 106 is the one the plan tests expect from safestPlan; its
// runs are fewer, at 2000.
INSTANTIATE_TEST_SUITE_P(Plans, PunchAgainstSample,
                         ::testing::Values(PunchCase{Family::Helmet, 3, {}, 5000},
                                           PunchCase{Family::SevenHole, 0, {0, 0, 0, 1, 8, 26, 46}, 4000},
                                           PunchCase{Family::ShoeShield, 0, {1, 8, 61, 106, 106}, 2000},
                                           PunchCase{Family::ShoeShield, 2, {0, 2, 10, 40, 60}, 4000},
                                           PunchCase{Family::Helmet, 0, {1, 11, 0, 0, 0}, 4000}),
                         [](const ::testing::TestParamInfo<PunchCase>& p) {
                             const PunchCase& c = p.param;
                             // Any family other than SevenHole and Helmet is named "Shoe", e.g.
                             // "Shoe0Holes_1_8_61_106_106".
                             std::string name = c.family == Family::SevenHole ? "SevenHole"
                                                : c.family == Family::Helmet  ? "Helmet"
                                                                              : "Shoe";
                             name += std::to_string(c.holes);
                             name += "Holes";
                             if (c.plan.empty()) name += "_NoBoost";
                             for (const auto b : c.plan) {
                                 name += '_';
                                 name += std::to_string(b);
                             }
                             return name;
                         });

}  // namespace
}  // namespace furnace::odds
