// The advisor's figures against the odds engine's own answers, taken the
// long way (whole distributions, the plan from the search over every
// count), and one state against a seeded Monte Carlo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "advisor/advisor.h"
#include "model/catalogue.h"
#include "odds/monte_carlo.h"
#include "odds/plan.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"

namespace furnace::advisor {
namespace {

struct State {
    const char* what;
    int piece, level, streak, grade, holes;
    std::int64_t boosts;
};

void PrintTo(const State& s, std::ostream* os) { *os << s.what; }

AdvisorInput inputOf(const State& s) {
    AdvisorInput in;
    in.profession = professionOf(s.piece);
    in.piece = s.piece;
    in.level = s.level;
    in.streak = s.streak;
    in.processingGrade = s.grade;
    in.holes = s.holes;
    in.boosts = s.boosts;
    in.panel = Panel::None;  // both furnaces' figures
    return in;
}

const State kStates[] = {
    {"fresh staff", 1, 0, 0, 0, 0, 0},
    {"garment at +0 after the longest success run", 3, 0, -28, 0, 0, 0},
    {"garment at +0 after the longest failure run", 3, 0, 77, 0, 6, 46},
    {"helmet at +9 with four boost items on hole 4", 2, 9, 23, 0, 3, 4},
    {"shield at +12 with grade 2", 21, 12, -8, 2, 1, 0},
    {"shoes at +14 on their last hole with many items", 4, 14, -14, 0, 4, 300},
    {"polearm at +15, full", 9, 15, 5, 5, 7, 0},
};

class AdvisorFigures : public ::testing::TestWithParam<State> {};

TEST_P(AdvisorFigures, AreTheOddsEnginesOwn) {
    const State& s = GetParam();
    Advisor advisor;
    const Figures& f = advisor.update(inputOf(s)).figures;

    ASSERT_TRUE(f.processing);
    const ProcessingFigures& p = *f.processing;
    std::size_t k = 0;
    for (const int target : {10, 15}) {
        if (s.level >= target) continue;
        ASSERT_LT(k, p.targets.size());
        const TargetFigures& t = p.targets[k++];
        EXPECT_EQ(t.target, target);
        const odds::ProcessChain chain({s.level, s.streak}, target);
        const odds::ProcessMeans m = odds::processMeans(chain);
        const odds::Distribution d[] = {odds::attemptsDistribution(chain), odds::goldDistribution(chain),
                                        odds::stonesDistribution(chain)};
        const Spread* spreads[] = {&t.attempts, &t.gold, &t.stones};
        const double means[] = {m.attempts, m.gold, m.stones};
        for (std::size_t q = 0; q < 3; ++q) {
            EXPECT_EQ(spreads[q]->mean, means[q]);
            EXPECT_EQ(spreads[q]->median, d[q].percentile(0.5)) << "quantity " << q << " to +" << target;
            EXPECT_EQ(spreads[q]->p90, d[q].percentile(0.9)) << "quantity " << q << " to +" << target;
        }
    }
    EXPECT_EQ(k, p.targets.size());
    ASSERT_EQ(p.hidden.has_value(), s.level < 15);
    if (p.hidden) {
        const auto h = odds::hiddenGradeChances(odds::ProcessChain({s.level, s.streak}, 15), s.grade);
        for (std::size_t g = 0; g < h.size(); ++g) EXPECT_DOUBLE_EQ((*p.hidden)[g], h[g]);
    }

    ASSERT_TRUE(f.punching);
    const PunchingFigures& u = *f.punching;
    const Family fam = family(s.piece);
    if (s.holes == familyHoleLimit(fam)) {
        EXPECT_EQ(u.hole, 0);
        return;
    }
    // The fresh piece's plan, from the search over every count.
    const auto plan = odds::bestPlanWithin(fam, 1.0, odds::safestPlan(fam).boost);
    ASSERT_TRUE(plan);
    EXPECT_EQ(u.hole, s.holes + 1);
    EXPECT_EQ(u.now.success, odds::holeOdds(fam, s.holes + 1, s.boosts).success);
    EXPECT_EQ(u.now.destroy, odds::holeOdds(fam, s.holes + 1, s.boosts).destroy);
    EXPECT_EQ(u.planned.success, odds::holeOdds(fam, s.holes + 1, u.suggested).success);
    EXPECT_EQ(u.planned.destroy, odds::holeOdds(fam, s.holes + 1, u.suggested).destroy);
    const odds::PunchOdds run = odds::punchOdds(fam, s.holes, *plan);
    const std::int64_t fresh = (*plan)[static_cast<std::size_t>(s.holes)];
    if (s.level == 0) {
        // Nothing processed to lose: a lost piece costs a fresh one, and the
        // plan is the fresh piece's.
        EXPECT_EQ(u.suggested, fresh);
        EXPECT_DOUBLE_EQ(u.completion, run.full);
        EXPECT_NEAR(u.finishCost, run.costPerCompleted, 1e-9 * run.costPerCompleted);
        EXPECT_NEAR(u.destructionCost, odds::punchOdds(fam, 0, *plan).costPerCompleted,
                    1e-9 * run.costPerCompleted);
    } else {
        // A processed piece is worth more than a fresh one: never fewer items, never likelier lost.
        EXPECT_GE(u.suggested, fresh);
        EXPECT_GE(u.completion, run.full - 1e-12);
        EXPECT_GT(u.destructionCost, odds::punchOdds(fam, 0, *plan).costPerCompleted);
    }
}

INSTANTIATE_TEST_SUITE_P(States, AdvisorFigures, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<State>& p) {
                             return "State" + std::to_string(p.index);
                         });

TEST(AdvisorLuck, StandsAgainstTheWholeDistribution) {
    for (const std::int64_t attempts : {10, 300, 3000}) {
        ProcessingHistory r;
        r.started = true;
        r.startLevel = 3;
        r.startStreak = 5;
        r.bestLevel = 12;
        r.attemptsToBest = r.attempts = attempts;
        const auto l = luckFigures(r);
        ASSERT_TRUE(l);
        const odds::Distribution d = odds::attemptsDistribution(odds::ProcessChain({3, 5}, 12));
        const double same = d.cdf(attempts) - d.cdf(attempts - 1);
        EXPECT_NEAR(l->luckierThan, 1 - d.cdf(attempts) + same / 2, 1e-12);
        EXPECT_DOUBLE_EQ(l->luckierThan, odds::luckOf(d, attempts).luckierThan());
        EXPECT_FALSE(l->everyoneAlike);
    }
}

// The figures a player reads for a piece at +7 after two failures, and for
// punching a helmet with two holes with the suggested plan, against what
// the model's own attempts do over many seeded runs.
TEST(AdvisorFigures, AgreeWithASeededMonteCarlo) {
    AdvisorInput in = inputOf({"", 2, 7, 8, 0, 2, 0});
    Advisor advisor;
    const Figures& f = advisor.update(in).figures;
    ASSERT_TRUE(f.processing && f.punching);
    const auto within = [](const odds::Estimate& e, double exact, const char* what) {
        EXPECT_NEAR(e.mean, exact, 4 * e.stderror) << what;
    };
    for (const TargetFigures& t : f.processing->targets) {
        const odds::ProcessSample mc = odds::sampleProcess({7, 8}, t.target, 20000, 2, 20240601, true);
        within(mc.attempts, t.attempts.mean, "attempts");
        within(mc.gold, t.gold.mean, "gold");
        within(mc.stones, t.stones.mean, "stones");
        // At least half the runs end at the median, fewer than half before it
        // (shares of runs are binomial proportions).
        const auto share = [&](std::int64_t most) {
            return static_cast<double>(std::count_if(mc.attemptsByRun.begin(), mc.attemptsByRun.end(),
                                                     [&](std::int64_t n) { return n <= most; })) /
                   20000.0;
        };
        const double sigma = std::sqrt(0.25 / 20000);
        EXPECT_GE(share(t.attempts.median), 0.5 - 4 * sigma);
        EXPECT_LE(share(t.attempts.median - 1), 0.5 + 4 * sigma);
    }
    const odds::PunchSample mc = odds::samplePunch(Family::Helmet, 2, f.punching->plan, 20000, 2, 77);
    within(mc.full, f.punching->completion, "chance of completing");
    within(mc.firstPieceCost, f.punching->spend, "this piece's own spend");
}

}  // namespace
}  // namespace furnace::advisor
