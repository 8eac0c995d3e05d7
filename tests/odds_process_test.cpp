// The exact processing figures: hand-worked small chains, the agreement of
// the linear system with the stepped distributions, and the hidden grade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "journey.h"
#include "model/processing.h"
#include "odds/percent.h"
#include "odds/process_odds.h"

namespace furnace::odds {
namespace {

TEST(ProcessOdds, FirstLevelIsOneCertainAttemptOfFortyGold) {
    const ProcessOdds o = processOdds({0, 0}, 1);
    EXPECT_DOUBLE_EQ(o.means.attempts, 1.0);
    EXPECT_DOUBLE_EQ(o.means.gold, 40.0);
    EXPECT_DOUBLE_EQ(o.means.stones, 0.0);
    ASSERT_EQ(o.attempts.pmf.size(), 2u);
    EXPECT_EQ(o.attempts.pmf[1], 1.0);
    EXPECT_EQ(o.gold.percentile(0.5), 40);
    EXPECT_EQ(o.stones.percentile(1.0), 0);
    EXPECT_EQ(o.gold.percentile(1.0), 40);
    EXPECT_DOUBLE_EQ(o.gold.cdf(39), 0.0);
    EXPECT_DOUBLE_EQ(o.gold.cdf(40), 1.0);
}

TEST(ProcessOdds, StartAtOrPastTargetCostsNothing) {
    for (const auto& [from, to] : {std::pair{5, 5}, {15, 10}, {12, 0}}) {
        const ProcessOdds o = processOdds({from, 3}, to);
        EXPECT_EQ(o.means.attempts, 0.0);
        EXPECT_EQ(o.attempts.percentile(0.99), 0);
        EXPECT_EQ(o.gold.percentile(0.99), 0);
        EXPECT_EQ(o.hidden[1], 0.0);
    }
}

// From level 3 with no correction the threshold is 85; each failure keeps
// the level and raises the correction 5, 8, 11, 14, 17, so the thresholds
// run 85, 90, 93, 96, 99, 102 and the sixth attempt cannot fail.
TEST(ProcessOdds, FailureRunRaisesTheThresholdUntilSuccessIsCertain) {
    const ProcessChain chain({3, 0}, 4);
    EXPECT_EQ(chain.size(), 6);
    const double fail[] = {0.15, 0.10, 0.07, 0.04, 0.01, 0.0};
    std::vector<double> expected = {0.0};
    double reach = 1.0;
    for (const double f : fail) {
        expected.push_back(reach * (1.0 - f));
        reach *= f;
    }
    const Distribution d = attemptsDistribution(chain);
    ASSERT_GE(d.pmf.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_NEAR(d.pmf[n], expected[n], 1e-15) << "n = " << n;
    for (std::size_t n = expected.size(); n < d.pmf.size(); ++n) EXPECT_EQ(d.pmf[n], 0.0);

    double mean = 0;
    for (std::size_t n = 0; n < expected.size(); ++n) mean += static_cast<double>(n) * expected[n];
    const ProcessMeans m = processMeans(chain);
    EXPECT_NEAR(m.attempts, mean, 1e-12);
    EXPECT_NEAR(m.gold, 70 * mean, 1e-10);
    EXPECT_NEAR(m.stones, 3 * mean, 1e-11);
}

// A success run lowers the threshold below 0, where the next attempt must
// fail, and a failure run lifts it to 100 or more, where it must succeed.
// One step moves the threshold by 3 plus the change of rate between the
// levels: at most 15 down (5 to 6) and 35 up (a failure from 9 to 5).
TEST(ProcessOdds, CorrectionStaysWithinTheCertainBounds) {
    const ProcessChain chain({0, 0}, kProcessingCap);
    EXPECT_LT(chain.size(), 200);
    for (int i = 0; i < chain.size(); ++i) {
        const ProcessState s = chain.state(i);
        const int t = jgcgl(s.level) + s.streak;
        EXPECT_GE(t, -18);
        EXPECT_LE(t, 137);
        if (t >= 100) {
            EXPECT_EQ(chain.success(i), 1.0);
        }
        if (t <= 0) {
            EXPECT_EQ(chain.success(i), 0.0);
        }
        if (chain.success(i) > 0) {
            EXPECT_LT(chain.onSuccess(i), chain.size());
        }
        if (chain.success(i) < 1) {
            EXPECT_GE(chain.onFailure(i), 0);
        }
    }
}

class ProcessJourneys : public ::testing::TestWithParam<Journey> {};

TEST_P(ProcessJourneys, DistributionsSumToOneAndAgreeWithTheLinearSystem) {
    const auto [from, to] = GetParam();
    const ProcessChain chain(from, to);
    const ProcessMeans m = processMeans(chain);
    const Distribution attempts = attemptsDistribution(chain);
    const Distribution gold = goldDistribution(chain);
    const Distribution stones = stonesDistribution(chain);
    EXPECT_NEAR(attempts.total(), 1.0, 1e-12);
    EXPECT_NEAR(gold.total(), 1.0, 1e-12);
    EXPECT_NEAR(stones.total(), 1.0, 1e-12);
    EXPECT_EQ(gold.unit, 10);
    EXPECT_EQ(stones.unit, 1);
    EXPECT_NEAR(stones.mean(), m.stones, 1e-6 * m.stones);
    // The cut tail holds under 1e-12 of the mass, at most a few thousand
    // times the mean away.
    EXPECT_NEAR(attempts.mean(), m.attempts, 1e-6 * m.attempts);
    EXPECT_NEAR(gold.mean(), m.gold, 1e-6 * m.gold);
    const auto p50 = attempts.percentile(0.5), p90 = attempts.percentile(0.9),
               p99 = attempts.percentile(0.99);
    EXPECT_LE(p50, p90);
    EXPECT_LE(p90, p99);
    EXPECT_GE(attempts.cdf(p90), 0.9);
    EXPECT_LT(attempts.cdf(p90 - 1), 0.9);
    EXPECT_GE(gold.cdf(gold.percentile(0.99)), 0.99);
    EXPECT_LT(gold.cdf(gold.percentile(0.99) - gold.unit), 0.99);
}

INSTANTIATE_TEST_SUITE_P(Starts, ProcessJourneys,
                         ::testing::Values(Journey{{0, 0}, 10}, Journey{{7, -8}, 12}, Journey{{10, 11}, 15},
                                           Journey{{14, -5}, 15}),
                         [](const ::testing::TestParamInfo<Journey>& p) {
                             const Journey& j = p.param;
                             return "From" + std::to_string(j.from.level) + "Streak" +
                                    (j.from.streak < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(j.from.streak)) + "To" + std::to_string(j.to);
                         });

TEST(ProcessOdds, HiddenGradeNeedsLevelTen) {
    const auto below = processOdds({0, 0}, 9).hidden;
    for (int g = 1; g <= kMaxProcessingGrade; ++g) EXPECT_EQ(below[static_cast<std::size_t>(g)], 0.0);

    // From 9 with a threshold of 100 the one attempt succeeds and takes a
    // single hidden roll on arriving at 10.
    const auto arrival = hiddenGradeChances(ProcessChain({9, 60}, 10));
    EXPECT_NEAR(arrival[1], 0.25, 1e-15);
    EXPECT_EQ(arrival[2], 0.0);
}

TEST(ProcessOdds, HiddenGradeChancesFallWithTheGrade) {
    const auto h = processOdds({10, 0}, kProcessingCap).hidden;
    for (int g = 1; g < kMaxProcessingGrade; ++g) {
        EXPECT_GT(h[static_cast<std::size_t>(g)], h[static_cast<std::size_t>(g + 1)]);
    }
    EXPECT_GT(h[5], 0.0);
    // A start with the grade already there has reached it.
    EXPECT_EQ(hiddenGradeChances(ProcessChain({12, 0}, 15), 3)[3], 1.0);
}

// One form for every chance the program writes: rounded to the nearest, and
// never 0 for a chance that is not nil nor 100 for one that is not certain.
TEST(Percent, OneRoundingRuleForEveryChance) {
    struct Case {
        double chance;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {0.0, 1, "0"},       {1.0, 1, "100"},       {-0.0, 2, "0"},         {1e-12, 1, "<0.0001"},
        {4e-5, 1, "0.004"},  {0.0097, 1, "0.97"},   {0.45, 1, "45.0"},      {0.78299, 1, "78.3"},
        {0.1246, 1, "12.5"}, {0.9999, 1, "99.99"},  {0.99999, 1, "99.999"}, {0.9999999, 1, ">99.9999"},
        {0.999, 1, "99.9"},  {0.71354, 2, "71.35"}, {0.99999, 2, "99.999"},
    };
    for (const Case& k : cases) EXPECT_EQ(percentText(k.chance, k.decimals), k.shown) << k.chance;
}

TEST(Luck, PercentileOfWhatASessionSpent) {
    Distribution d;
    d.pmf = {0.0, 0.5, 0.25, 0.25};
    EXPECT_EQ(d.percentile(0.5), 1);
    EXPECT_EQ(d.percentile(0.51), 2);
    EXPECT_EQ(d.percentile(1.0), 3);
    const Luck lucky = luckOf(d, 1);
    EXPECT_DOUBLE_EQ(lucky.atMost, 0.5);
    EXPECT_DOUBLE_EQ(lucky.more, 0.5);
    EXPECT_DOUBLE_EQ(lucky.same, 0.5);
    EXPECT_DOUBLE_EQ(lucky.luckierThan(), 0.75) << "more than half, and half of the equals";
    EXPECT_DOUBLE_EQ(luckOf(d, 3).luckierThan(), 0.125) << "nobody needs more than 3";
    EXPECT_DOUBLE_EQ(luckOf(d, 0).atMost, 0.0);
    EXPECT_DOUBLE_EQ(luckOf(d, 99).more, 0.0);

    // Gold counts in tens: spending between two steps reads as the lower one.
    const Distribution gold = goldDistribution(ProcessChain({0, 0}, 1));
    EXPECT_DOUBLE_EQ(luckOf(gold, 45).atMost, 1.0);
    EXPECT_DOUBLE_EQ(luckOf(gold, 35).atMost, 0.0);
}

}  // namespace
}  // namespace furnace::odds
