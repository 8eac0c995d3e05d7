/*
 * Tests the SimState lifecycle. A default SimState starts all zero, and newSession sets
 * kongshu(21) to 1 and changes nothing else. resetGame brings everything back to the defaults
 * except cgl and jgxz. The indexed accessors abort when given an index outside their range.
 */
#include "model/state.h"

#include <gtest/gtest.h>

namespace furnace {
namespace {

TEST(State, StartsAtZeroAndTheFirstShieldHasOneHole) {
    SimState s;
    EXPECT_EQ(s, SimState{});
    newSession(s);
    EXPECT_EQ(s.kongshu(21), 1);
    SimState expected;
    expected.kongshu(21) = 1;
    EXPECT_EQ(s, expected);
}

TEST(State, ResetClearsTheGameButKeepsStreakAndRate) {
    SimState s;
    newSession(s);
    for (int n = 1; n <= 21; ++n) {
        s.jgdj(n) = 15;
        s.jgyc(n) = 5;
        s.kongshu(n) = 5;
        s.dkyc(n) = 2;
    }
    s.dqzb = 18;
    s.dqzy = 5;
    s.wnzs = 120;
    s.jbzs = 4500;
    s.sxzs = 40000;
    for (int t = 1; t <= 7; ++t) s.clsl(t) = 10 * t;
    s.bzsl = 3;
    s.cgl = 0.7329;
    s.jgxz = -11;

    // Every array and counter was filled beforehand, so comparing against a default state with
    // only cgl and jgxz copied proves that resetGame clears all the rest.
    resetGame(s);

    SimState expected;
    expected.cgl = 0.7329;
    expected.jgxz = -11;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.kongshu(21), 0) << "the starting hole belongs to the first game only";
}

TEST(State, ArraysRefuseIndexesOutsideTheirRange) {
    SimState s;
    // An empty pattern accepts any death output. The loops above show jgdj and kongshu taking 1 to
    // 21 and clsl taking 1 to 7, so each call here sits just outside one of those bounds.
    EXPECT_DEATH(s.jgdj(0) = 1, "");
    EXPECT_DEATH(s.kongshu(22) = 1, "");
    EXPECT_DEATH(s.clsl(8) = 1, "");
}

}  // namespace
}  // namespace furnace
