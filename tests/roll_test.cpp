/*
 * Checks how draws become rolls (a 64-bit value to a float below 1, a draw to a percent roll below
 * 100). It also checks that seeded sources repeat and that ClockSource draws look uniform. Then,
 * on seeded sources, it measures success frequencies of processAttempt and punchAttempt against
 * the rates the model states.
 */
#include "model/roll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/processing.h"
#include "model/punching.h"

namespace furnace {
namespace {

TEST(Roll, DrawsStayInTheUnitIntervalAndPercentRollsBelowHundred) {
    EXPECT_EQ(toUnitFloat(0), 0.0F);
    // The largest 64-bit input still maps below 1.0F, so a percent roll made from it stays below
    // 100.
    EXPECT_LT(toUnitFloat(~0ULL), 1.0F);
    ScriptedSource top{toUnitFloat(~0ULL)};
    EXPECT_LT(rollPercent(top), 100.0F);
}

TEST(Roll, ScriptedPercentRollsAreExact) {
    for (const float p :
         {0.0F, 0.000001F, 24.99F, 25.0F, 45.000004F, 59.999996F, 61.999996F, 62.0F, 99.99999F}) {
        ScriptedSource rng;
        rng.pushPercent(p);
        EXPECT_EQ(rollPercent(rng), p);
    }
}

TEST(Roll, SomeFloatsAreNoPercentRoll) {
    // No float draw lands on exactly 60: its neighbours roll to either side.
    ScriptedSource rng{0.6F, std::nextafter(0.6F, 0.0F)};
    EXPECT_GT(rollPercent(rng), 60.0F);
    EXPECT_LT(rollPercent(rng), 60.0F);
    // drawForPercent aborts with this message when no float draw maps onto the asked roll.
    EXPECT_DEATH(drawForPercent(60.0F), "no draw gives the roll 60");
}

TEST(Roll, SeededSourcesRepeatTheirSequence) {
    SeededSource a(42), b(42), c(43);
    std::vector<float> va, vb, vc;
    for (int i = 0; i < 100; ++i) {
        va.push_back(a.draw());
        vb.push_back(b.draw());
        vc.push_back(c.draw());
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
}

// Statistics of a sequence of draws: the mean, a chi-square over equal bins
// and the lag-1 correlation.
struct Moments {
    double mean;
    double chiSquare;
    double lag1;
};

Moments measure(RandomSource& rng, int draws, int bins) {
    std::vector<double> xs(static_cast<std::size_t>(draws));
    for (auto& x : xs) x = rng.draw();
    std::vector<double> counts(static_cast<std::size_t>(bins));
    double sum = 0;
    for (const double x : xs) {
        sum += x;
        counts[static_cast<std::size_t>(x * bins)] += 1;
    }
    const double mean = sum / draws;
    const double expected = static_cast<double>(draws) / bins;
    double chi = 0;
    for (const double c : counts) chi += (c - expected) * (c - expected) / expected;
    double num = 0, den = 0;
    // Lag-1 autocorrelation: the sum over adjacent pairs of deviations from the mean, divided by
    // the total squared deviation.
    for (std::size_t i = 0; i < xs.size(); ++i) {
        den += (xs[i] - mean) * (xs[i] - mean);
        if (i + 1 < xs.size()) num += (xs[i] - mean) * (xs[i + 1] - mean);
    }
    return {mean, chi, num / den};
}

TEST(Roll, ClockSourceTakenBackToBackLooksUniform) {
    ClockSource rng;
    const Moments m = measure(rng, 1'000'000, 20);
    // Standard errors: mean 0.0003, lag-1 0.001; chi-square has 19 degrees of
    // freedom. The bounds sit beyond ten standard errors.
    EXPECT_NEAR(m.mean, 0.5, 0.005);
    EXPECT_LT(m.chiSquare, 90.0);
    EXPECT_LT(std::abs(m.lag1), 0.01);
}

// Success frequencies against the rules' probabilities, on a seeded source.
constexpr int kTrials = 100'000;

// Allows five binomial standard errors. At p = 0.5 and 100 000 trials that is about 0.0079; the
// 1e-9 floor admits p of 0 or 1, where the error is 0.
void expectFrequency(int hits, double p) {
    const double se = std::sqrt(p * (1 - p) / kTrials);
    EXPECT_NEAR(static_cast<double>(hits) / kTrials, p, 5 * se + 1e-9);
}

TEST(RollStatistics, ProcessingSucceedsAtTheRatePlusTheStreak) {
    SeededSource rng(20261213);
    const struct {
        int level, streak;
    } pairs[] = {{1, -5}, {6, 0}, {8, 5}, {9, 8}, {10, -5}, {12, 11}, {15, -8}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << "level " << pair.level << " streak " << pair.streak);
        SimState s;
        s.dqzb = 11;
        int hits = 0;
        // Level, hidden grade and streak are reset before each trial, so every attempt runs from
        // the same state.
        for (int i = 0; i < kTrials; ++i) {
            s.jgdj(11) = pair.level;
            s.jgyc(11) = 0;
            s.jgxz = pair.streak;
            hits += processAttempt(s, rng).success ? 1 : 0;
        }
        // The chance is jgcgl(level) plus the streak in percent, clamped to 0..100 before it is
        // compared with the frequency.
        const int t = jgcgl(pair.level) + pair.streak;
        expectFrequency(hits, std::clamp(t, 0, 100) / 100.0);
    }
}

TEST(RollStatistics, PunchingSucceedsAtTheStoredRate) {
    SeededSource rng(7);
    const struct {
        int piece, holes;
        std::int64_t boosts;
    } pairs[] = {{1, 0, 0}, {1, 1, 1}, {3, 2, 11}, {2, 1, 0}, {4, 1, 0}, {19, 6, 3}, {21, 3, 40}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << "piece " << pair.piece << " hole " << pair.holes + 1);
        SimState s;
        s.dqzb = pair.piece;
        recomputeCgl(s, pair.piece, pair.holes + 1, pair.boosts);
        const double p = s.cgl;
        // The inputs are taken once, at the starting hole count, and reused by every trial.
        const auto in = *[&] {
            s.kongshu(pair.piece) = pair.holes;
            return nextHoleInputs(s, pair.piece, pair.boosts);
        }();
        int hits = 0;
        for (int i = 0; i < kTrials; ++i) {
            // A success adds a hole and rewrites cgl, so holes, hidden grade and rate are put back
            // before each trial.
            s.kongshu(pair.piece) = pair.holes;
            s.dkyc(pair.piece) = 0;
            s.cgl = p;
            hits += punchAttempt(s, rng, in).outcome == PunchOutcome::Success ? 1 : 0;
        }
        expectFrequency(hits, p);
    }
}

TEST(RollStatistics, FailuresDestroyAtSevenPerHolePlusTwenty) {
    SeededSource rng(99);
    for (const int holes : {0, 3, 6}) {
        SimState s;
        s.dqzb = 1;
        int failures = 0, destroyed = 0;
        for (int i = 0; i < kTrials; ++i) {
            s.kongshu(1) = holes;
            recomputeCgl(s, 1, holes + 1, 0);
            const auto r = punchAttempt(s, rng, *nextHoleInputs(s, 1, 0));
            if (r.outcome != PunchOutcome::Success) ++failures;
            if (r.outcome == PunchOutcome::Destroyed) ++destroyed;
        }
        // The destroyed fraction is measured among failures only; its standard error uses the
        // failure count as the sample size.
        const double p = destructionThreshold(holes) / 100.0;
        const double se = std::sqrt(p * (1 - p) / failures);
        EXPECT_NEAR(static_cast<double>(destroyed) / failures, p, 5 * se);
    }
}

}  // namespace
}  // namespace furnace
