/*
 * Checks the statistics helpers: p-values against tabled figures, the exact chance of each
 * comparison the game makes on a draw with 2^-24 steps, and testUniformity on an evenly spread
 * stream and on a patterned one.
 */
#include "support/roll_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace furnace {
namespace {

TEST(RollStats, PValuesMatchTables) {
    EXPECT_NEAR(chiSquareUpperP(134.642, 99), 0.01, 2e-4);
    EXPECT_NEAR(chiSquareUpperP(30.1435, 19), 0.05, 2e-4);
    EXPECT_NEAR(chiSquareUpperP(99, 99), 0.4814, 1e-3);
    EXPECT_NEAR(normalTwoSidedP(2.5758), 0.01, 1e-5);
    EXPECT_NEAR(normalQuantileTwoSided(0.001), 3.2905, 1e-4);
}

TEST(RollStats, ExactChancesOfTheGamesComparisons) {
    // Draws are multiples of 2^-24, so each single draw value has this chance.
    constexpr double step = 1.0 / 16777216.0;
    EXPECT_EQ(chanceRollAtMost(100), 1.0);
    EXPECT_EQ(chanceRollAtMost(0), step) << "only a draw of 0 rolls 0";
    EXPECT_EQ(chanceRollAtMost(-1), 0.0);
    EXPECT_NEAR(chanceRollAtMost(45), 0.45, 2 * step);
    EXPECT_EQ(chanceRollBelow(25.0F), 0.25);
    EXPECT_NEAR(chanceDrawBelow(0.8999), 0.8999, step);
}

TEST(RollStats, UniformDrawsPassAndAPatternFails) {
    std::vector<float> even, sawtooth;
    std::uint64_t x = 1;
    for (int i = 0; i < 200'000; ++i) {
        // A 64-bit linear congruential step; its top 24 bits, scaled by 2^-24, give a float in [0,
        // 1).
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        even.push_back(static_cast<float>(x >> 40) * 0x1.0p-24F);
        // 0.00, 0.01 … 0.99 repeated fills all 100 bins evenly, so only the runs and lag tests can
        // reject it.
        sawtooth.push_back(static_cast<float>(i % 100) / 100.0F);
    }
    const auto good = testUniformity(even, 100, 8);
    EXPECT_GT(good.chiSquareP, 1e-6);
    EXPECT_GT(good.runsP, 1e-6);
    const auto bad = testUniformity(sawtooth, 100, 8);
    EXPECT_LT(bad.runsP, 1e-9) << "long runs above and below one half";
    EXPECT_LT(bad.lagP[0], 1e-9) << "each draw follows from the one before";
}

}  // namespace
}  // namespace furnace
