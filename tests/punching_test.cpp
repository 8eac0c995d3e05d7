/*
 * Checks the model's punching rules: punchRate's stored rates and how they display, recomputeCgl
 * refusing holes past what it allows, and punchAttempt driven through the Punch fixture. Punch
 * makes a piece current, sets its hole count and computes cgl for the next hole. A ScriptedSource
 * then feeds one success draw, plus a percent roll where the attempt takes one. The tests script
 * exactly the draws they expect, so a later left() of 0 shows that no roll was skipped or added.
 */
#include "model/punching.h"

#include <gtest/gtest.h>

#include "family_letters.h"
#include "model/format.h"

namespace furnace {
namespace {

using letters::A;
using letters::B;
using letters::C;

TEST(PunchRate, WorkedValuesAndTheirDisplay) {
    const struct {
        Family f;
        int hole;
        std::int64_t b;
        double rate;
        const char* shown;
    } cases[] = {
        {A, 1, 0, 0.8, "80"},        {A, 1, 1, 0.8999, "89.99"},
        {A, 1, 2, 0.9329, "93.29"},  {A, 2, 0, 0.6, "60"},
        {A, 2, 1, 0.7329, "73.29"},  {A, 2, 2, 0.7999, "79.99"},
        {A, 2, 3, 0.8399, "83.99"},  {A, 3, 0, 0.4, "40"},
        {A, 3, 11, 0.8129, "81.29"}, {A, 4, 0, 0.3, "30"},
        {A, 5, 0, 0.2, "20"},        {A, 6, 0, 0.1, "10"},
        {A, 7, 0, 0.1, "10"},        {A, 1, 399, 0.9999, "99.99"},
        {B, 2, 0, 0.4, "40"},        {C, 2, 0, 0.5, "50"},
        {B, 2, 1, 0.4999, "49.99"},  {C, 2, 1, 0.5829, "58.29"},
        {C, 5, 0, 0.1, "10"},        {A, 7, 1'000'000'000'000, 0.9999, "99.99"},
    };
    // formatPercentNumber shows a rate times 100 with trailing zeros dropped: 0.8 gives "80" and
    // 0.8999 gives "89.99". Billions of boost items still give 0.9999, as 399 do.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hole " << c.hole << " b " << c.b);
        const auto rate = punchRate(c.f, c.hole, c.b);
        ASSERT_TRUE(rate);
        EXPECT_DOUBLE_EQ(*rate, c.rate);
        EXPECT_EQ(formatPercentNumber(*rate), c.shown);
    }
    EXPECT_EQ(formatPercentNumber(0.733), "73.3");
}

TEST(PunchRate, HalvesRoundUpExactly) {
    // 1 - 0.2 / 16 = 0.9875 exactly in decimals: up to 0.988, stored 0.9879.
    EXPECT_DOUBLE_EQ(*punchRate(A, 1, 15), 0.9879);
    // 1 - 3 / 16 = 0.8125 -> 0.813.
    EXPECT_DOUBLE_EQ(*punchRate(A, 3, 11), 0.8129);
}

// kongshu(1) is 7 here. Each of the first three calls returns false and leaves cgl at the 0.1 set
// above. The call for hole 2 of piece 21 returns true and writes 0.5.
TEST(PunchRate, BeyondTheLimitNothingChanges) {
    SimState s;
    s.cgl = 0.1;
    s.kongshu(1) = 7;
    EXPECT_FALSE(recomputeCgl(s, 1, 8, 0));
    EXPECT_FALSE(recomputeCgl(s, 2, 6, 4));
    EXPECT_FALSE(recomputeCgl(s, 21, 6, 0));
    EXPECT_EQ(s.cgl, 0.1);
    EXPECT_TRUE(recomputeCgl(s, 21, 2, 0));
    EXPECT_EQ(s.cgl, 0.5);
}

// The current piece on the punching panel, with the figures the panel shows.
struct Punch {
    // Model state for one attempt; dqzb names the current piece and cgl holds its next hole's
    // stored rate.
    SimState s;
    ScriptedSource rng;
    std::int64_t boosts;
    Punch(int piece, int holes, std::int64_t b = 0) : boosts(b) {
        s.dqzb = piece;
        s.kongshu(piece) = holes;
        // The rate of hole holes + 1 with b boost items; the constructor argument 0 therefore
        // prepares hole 1.
        recomputeCgl(s, piece, holes + 1, b);
    }
    // nextHoleInputs is dereferenced without a check, so a Punch must name a piece that still has
    // a hole left to punch.
    PunchResult attempt() { return punchAttempt(s, rng, *nextHoleInputs(s, s.dqzb, boosts)); }
};

TEST(PunchAttempt, ConsumptionIsCountedWhateverTheOutcome) {
    for (const bool succeed : {true, false}) {
        // Hole 7 of piece 1 with 3 boost items. The draw 0.0 succeeds and 0.99 fails, and jbzs,
        // sxzs and clsl(7) grow by the same 100, 3 and 10 either way.
        Punch p(1, 6, 3);
        p.s.jbzs = 40;
        p.rng.push(succeed ? 0.0F : 0.99F);
        p.rng.pushPercent(99.0F);  // hidden roll or destruction roll: neither fires
        p.attempt();
        EXPECT_EQ(p.s.jbzs, 140);
        EXPECT_EQ(p.s.sxzs, 3);
        EXPECT_EQ(p.s.clsl(7), 10);
        EXPECT_EQ(p.s.kongshu(1), succeed ? 7 : 6);
    }
}

TEST(PunchAttempt, SuccessAddsAHoleRollsTheHiddenAttributeAndPreparesTheNextRate) {
    // At 0.8999 a draw of 0.8998 succeeds. Afterwards cgl is recomputed for hole 2 with the same
    // one boost item, matching the worked value 0.7329.
    Punch p(1, 0, 1);  // 0.8999
    p.rng.push(0.8998F);
    p.rng.pushPercent(0.0F);  // hidden roll at the first hole changes nothing
    const auto r = p.attempt();
    EXPECT_EQ(r.outcome, PunchOutcome::Success);
    EXPECT_EQ(p.s.kongshu(1), 1);
    EXPECT_EQ(p.s.dkyc(1), 0);
    EXPECT_DOUBLE_EQ(p.s.cgl, 0.7329) << "hole 2 with the same single boost item";
    EXPECT_EQ(p.rng.left(), 0U);
}

TEST(PunchAttempt, TheRateRoundedToSinglePrecisionMustExceedTheDraw) {
    Punch p(1, 0);  // 0.8
    // The draw 0.8F equals the rate in single precision; success needs the draw to be strictly
    // below it.
    p.rng.push(0.8F);
    p.rng.pushPercent(99.0F);
    EXPECT_EQ(p.attempt().outcome, PunchOutcome::Failure) << "a draw equal to the rate fails";
}

TEST(PunchAttempt, FullPieceKeepsItsRateAfterTheLastHole) {
    // Piece 4 with 4 holes punches its fifth. After success kongshu is 5, and cgl stays as it was
    // because no further hole is computed.
    Punch p(4, 4);
    p.s.dkyc(4) = 1;
    const double before = p.s.cgl;
    p.rng.push(0.0F);
    p.rng.pushPercent(99.0F);
    p.attempt();
    EXPECT_EQ(p.s.kongshu(4), 5);
    EXPECT_EQ(p.s.cgl, before);
}

TEST(PunchAttempt, DestructionBoundaries) {
    const struct {
        const char* what;
        int piece, holes;
        std::int64_t boosts;
        bool tested;  // whether a destruction roll is taken
        float roll;   // the destruction roll
        PunchOutcome outcome;
    } cases[] = {
        {"0.8999 with a boost item is safe", 1, 0, 1, false, 0, PunchOutcome::Failure},
        {"0.7999 with boost items is tested", 1, 1, 2, true, 26.999998F, PunchOutcome::Destroyed},
        {"0.8 without boost items is tested", 1, 0, 0, true, 19.999998F, PunchOutcome::Destroyed},
        {"20 % at no holes: 20 survives", 1, 0, 0, true, 20.0F, PunchOutcome::Failure},
        {"62 % at six holes: below 62 destroys", 3, 6, 0, true, 61.999996F, PunchOutcome::Destroyed},
        {"62 % at six holes: 62 survives", 3, 6, 0, true, 62.0F, PunchOutcome::Failure},
        {"many boost items on hole 7 are safe", 3, 6, 500, false, 0, PunchOutcome::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Punch p(c.piece, c.holes, c.boosts);
        const double rate = p.s.cgl;
        // 0.99999 lies above every rate in these cases, so each attempt fails and only the
        // destruction roll decides the outcome.
        p.rng.push(0.99999F);
        if (c.tested) p.rng.pushPercent(c.roll);
        EXPECT_EQ(p.attempt().outcome, c.outcome);
        EXPECT_EQ(p.rng.left(), 0U);
        // Neither a failure nor a destruction changes the hole count or the stored rate.
        EXPECT_EQ(p.s.kongshu(c.piece), c.holes);
        EXPECT_EQ(p.s.cgl, rate);
    }
}

TEST(PunchAttempt, TheFirstShieldPunchIsHoleTwo) {
    SimState s;
    newSession(s);
    // After newSession, piece 21's next hole asks 9 gold at tier 3, with a rate of 0.5. Once it
    // holds 5 holes, nextHoleInputs returns nothing.
    const auto in = nextHoleInputs(s, 21, 0);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->gold, 9);
    EXPECT_EQ(in->tier, 3);
    recomputeCgl(s, 21, s.kongshu(21) + 1, 0);
    EXPECT_EQ(s.cgl, 0.5);
    s.kongshu(21) = 5;
    EXPECT_FALSE(nextHoleInputs(s, 21, 0));
}

}  // namespace
}  // namespace furnace
