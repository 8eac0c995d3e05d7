// Exact punching odds of one piece and of the run with replacements.
#include <gtest/gtest.h>

#include "model/punching.h"
#include "odds/plan.h"
#include "odds/punch_odds.h"

namespace furnace::odds {
namespace {

// The last hole of a helmet that has four: rate 0.1, a failure destroys on a
// roll below 48, 100 gold and ten units of tier 7 (40 each in W).
TEST(PunchOdds, LastHoleByHand) {
    const PunchOdds o = punchOdds(Family::Helmet, 4, {});
    const double ends = 0.1 + 0.9 * 0.48;
    EXPECT_NEAR(o.full, 0.1 / ends, 1e-15);
    EXPECT_NEAR(o.destroyedAt[4], 0.9 * 0.48 / ends, 1e-15);
    EXPECT_NEAR(o.attempts, 1 / ends, 1e-13);
    EXPECT_NEAR(o.material[7], 10 / ends, 1e-12);
    EXPECT_NEAR(o.gold, 100 / ends, 1e-12);
    EXPECT_NEAR(o.cost, (400.0 / 10 + 100.0 / 1000) / ends, 1e-12);
    // Replacements start from no holes and cost what a fresh piece costs.
    const PunchOdds fresh = punchOdds(Family::Helmet, 0, {});
    EXPECT_NEAR(o.piecesPerCompleted, 1 + (1 - o.full) / fresh.full, 1e-9);
    EXPECT_NEAR(o.costPerCompleted, o.cost + (1 - o.full) * fresh.cost / fresh.full, 1e-9);
}

TEST(PunchOdds, FreshPieceNeedsOneOverItsChanceOfPieces) {
    for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield}) {
        const PunchOdds o = punchOdds(f, 0, {});
        EXPECT_NEAR(o.piecesPerCompleted * o.full, 1.0, 1e-12);
        EXPECT_NEAR(o.costPerCompleted * o.full, o.cost, 1e-9 * o.cost);
        double lost = 0;
        for (const double d : o.destroyedAt) lost += d;
        EXPECT_NEAR(lost + o.full, 1.0, 1e-14);
    }
}

TEST(PunchOdds, EnoughBoostItemsOnEveryHoleNeverLoseAPiece) {
    for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield}) {
        const PunchOdds o = punchOdds(f, 0, safestPlan(f).boost);
        EXPECT_EQ(o.full, 1.0);
        for (const double d : o.destroyedAt) EXPECT_EQ(d, 0.0);
        EXPECT_EQ(o.piecesPerCompleted, 1.0);
        EXPECT_DOUBLE_EQ(o.costPerCompleted, o.cost);
        EXPECT_GT(o.boosts, 0.0);
    }
}

// A rate of 0.8 protects only with boost items, and 0.7999 not even then.
TEST(PunchOdds, DestructionFollowsTheSafetyRule) {
    struct Case {
        Family family;
        int hole;
        std::int64_t boosts;
        double destroy;
    };
    const Case cases[] = {
        {Family::SevenHole, 1, 0, 0.2 * 0.20},     // 0.8 without items
        {Family::SevenHole, 1, 1, 0.0},            // 0.8999
        {Family::SevenHole, 2, 2, 0.2001 * 0.27},  // 0.7999
        {Family::SevenHole, 2, 3, 0.0},            // 0.8399
        {Family::ShoeShield, 2, 0, 0.5 * 0.27},   {Family::SevenHole, 7, 0, 0.9 * 0.62},
    };
    for (const Case& c : cases) {
        const HoleOdds h = holeOdds(c.family, c.hole, c.boosts);
        EXPECT_NEAR(h.destroy, c.destroy, 1e-15) << "hole " << c.hole << " with " << c.boosts;
        EXPECT_EQ(h.success, *punchRate(c.family, c.hole, c.boosts));
    }
}

TEST(PunchOdds, FullPieceIsDone) {
    const PunchOdds o = punchOdds(Family::SevenHole, 7, {});
    EXPECT_EQ(o.full, 1.0);
    EXPECT_EQ(o.attempts, 0.0);
    EXPECT_EQ(o.costPerCompleted, 0.0);
    EXPECT_EQ(o.piecesPerCompleted, 1.0);
}

TEST(PunchOdds, BoostItemsArePricedAtFourteen) {
    const HoleOdds bare = holeOdds(Family::SevenHole, 3, 0);
    const HoleOdds boosted = holeOdds(Family::SevenHole, 3, 5);
    EXPECT_NEAR(boosted.attemptCost - bare.attemptCost, 5 * 14.0, 1e-12);
}

}  // namespace
}  // namespace furnace::odds
