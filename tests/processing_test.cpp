/*
 * Checks the processing rules: first the per-level tables, then processAttempt on a SimState fed
 * by scripted percent rolls. An attempt succeeds when its roll is at most the level's rate plus
 * the game-wide streak correction jgxz. It pays the gold and stones of the level it starts from.
 * It takes a second, hidden roll that may raise jgyc whenever the level after it is 10 or more.
 * The last test searches every reachable game state and compares the streaks it finds with
 * reachableStreak.
 */
#include "model/processing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_set>
#include <vector>

#include "model/catalogue.h"

namespace furnace {
namespace {

TEST(ProcessingTables, RateFailureAndCostPerLevel) {
    const int rate[16] = {100, 95, 90, 85, 80, 75, 60, 55, 45, 40, 50, 45, 40, 35, 30, 25};
    const int afterFailure[16] = {0, 1, 2, 3, 3, 3, 4, 4, 5, 5, 10, 10, 10, 10, 10, 12};
    const int gold[16] = {40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190};
    const int stones[16] = {0, 0, 0, 3, 4, 5, 6, 7, 8, 10, 10, 12, 12, 12, 12, 12};
    for (int L = 0; L <= 15; ++L) {
        SCOPED_TRACE(L);
        EXPECT_EQ(jgcgl(L), rate[L]);
        int level = L;
        // jgshibai lowers the level in place. Levels 4 and 5 drop to 3, 9 to 5, 10 to 14 stay at
        // 10, and 15 falls to 12.
        jgshibai(level);
        EXPECT_EQ(level, afterFailure[L]);
        EXPECT_EQ(jgGold(L), gold[L]);
        EXPECT_EQ(jgStones(L), stones[L]);
        EXPECT_EQ(jgNext(L), L == 15 ? 15 : L + 1);
    }
}

// A piece at a given level with a given streak, on a scripted source.
struct Bench {
    SimState s;
    ScriptedSource rng;
    // Sets dqzb to the piece so that processAttempt works on it. The piece is 3 unless a test
    // picks another.
    explicit Bench(int level = 0, int streak = 0, int piece = 3) {
        s.dqzb = piece;
        s.jgdj(piece) = level;
        s.jgxz = streak;
    }
    ProcessResult attempt() { return processAttempt(s, rng); }
};

TEST(ProcessingAttempt, StreakRunsRestartAtFiveAndGrowByThree) {
    Bench b;
    // success x3, failure x2, success
    const float rolls[] = {0.0F, 0.0F, 0.0F, 99.0F, 99.0F, 0.0F};
    // A first success gives -5 and a first failure +5. A repeat of the same outcome adds 3 in its
    // direction, and a change of outcome restarts at 5. At level 3 the rate of 85 less 11 is 74,
    // so a roll of 99 fails.
    const int expected[] = {-5, -8, -11, 5, 8, -5};
    for (int i = 0; i < 6; ++i) {
        b.rng.pushPercent(rolls[i]);
        b.attempt();
        EXPECT_EQ(b.s.jgxz, expected[i]) << "after attempt " << i + 1;
    }
}

TEST(ProcessingAttempt, ThresholdComparisonAtItsEdges) {
    const struct {
        const char* what;
        int level, streak;
        float roll;
        bool success;
    } cases[] = {
        {"roll equal to the threshold succeeds", 8, 0, 45.0F, true},
        {"just above it fails", 8, 0, 45.000004F, false},
        {"streak adds to the rate", 8, 5, 49.99F, true},
        {"t = 100 succeeds on the top roll", 0, 0, 99.99999F, true},
        {"t above 100 succeeds on the top roll", 1, 8, 99.99999F, true},
        {"t = 0 succeeds only on a roll of 0", 15, -25, 0.0F, true},
        {"t = 0 fails on anything above 0", 15, -25, 0.000001F, false},
        {"t below 0 fails even on a roll of 0", 15, -26, 0.0F, false},
    };
    // The threshold is the level's rate plus the streak. Level 8 gives 45, and a roll equal to it
    // succeeds. Level 15 at 25 with a streak of -25 gives 0, and with -26 no roll succeeds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(c.level, c.streak, 2);
        b.rng.pushPercent(c.roll);
        // A success from 9 or any attempt from 10 up draws a second roll, so 50 is queued for
        // those cases.
        if (c.level >= 9) b.rng.pushPercent(50.0F);  // the hidden roll, when one is due
        EXPECT_EQ(b.attempt().success, c.success);
    }
}

TEST(ProcessingAttempt, LevelsAndPaymentOnSuccessAndFailure) {
    const struct {
        int level;
        bool success;
        int after;
        int gold, stones;
    } cases[] = {
        {0, true, 1, 40, 0},     {1, false, 1, 50, 0},    {3, false, 3, 70, 3},     {4, false, 3, 80, 4},
        {5, false, 3, 90, 5},    {7, false, 4, 110, 7},   {9, false, 5, 130, 10},   {9, true, 10, 130, 10},
        {14, true, 15, 180, 12}, {15, true, 15, 190, 12}, {15, false, 12, 190, 12}, {10, false, 10, 140, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.level << (c.success ? " success" : " failure"));
        Bench b(c.level);
        b.s.jbzs = 1000;
        b.s.wnzs = 7;
        // A roll of 0 succeeds and 99.9 fails at every level listed here. The second roll of 99 is
        // not below 25, so if it is drawn it leaves the grade alone.
        b.rng.pushPercent(c.success ? 0.0F : 99.9F);
        b.rng.pushPercent(99.0F);  // a hidden roll that raises nothing, if one is taken
        const auto r = b.attempt();
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.levelAfter, c.after);
        EXPECT_EQ(b.s.jgdj(3), c.after);
        // Gold and stones are paid at the level attempted from, whatever the outcome. So a success
        // at 15, which stays at 15, still costs 190 gold and 12 stones.
        EXPECT_EQ(b.s.jbzs, 1000 + c.gold);
        EXPECT_EQ(b.s.wnzs, 7 + c.stones);
        EXPECT_EQ(b.rng.taken(), c.after >= 10 ? 2U : 1U) << "the hidden roll comes only at 10 and above";
    }
}

TEST(ProcessingAttempt, ThreeAttemptsFromZeroOneOneCost140Gold) {
    Bench b;
    b.rng.pushPercent(0.0F);   // 0 -> 1, streak -5
    b.rng.pushPercent(99.9F);  // 95 - 5 fails at 1, streak +5
    b.rng.pushPercent(99.9F);  // 95 + 5 = 100 must succeed
    for (int i = 0; i < 3; ++i) b.attempt();
    EXPECT_EQ(b.s.jbzs, 140);
    EXPECT_EQ(b.s.wnzs, 0);
    EXPECT_EQ(b.s.jgdj(3), 2);
}

TEST(ProcessingAttempt, HiddenGradeRisesOnLowRollsAndStopsAtFive) {
    // The streak is reset before each step, which keeps the threshold at the bare 25 of level 15.
    // A hidden roll below 25 raises the grade by one, 25 itself does not, and 5 is the top.
    Bench b(15);
    b.s.jgyc(3) = 3;
    const struct {
        float hidden;
        int grade;
    } steps[] = {{24.99F, 4}, {25.0F, 4}, {0.0F, 5}, {0.0F, 5}, {10.0F, 5}};
    for (const auto& step : steps) {
        b.s.jgxz = 0;
        b.rng.pushPercent(0.0F);
        b.rng.pushPercent(step.hidden);
        b.attempt();
        EXPECT_EQ(b.s.jgdj(3), 15);
        EXPECT_EQ(b.s.jgyc(3), step.grade);
    }
}

// A failure from 10 or above resets jgyc to 0 before its hidden roll. So a grade of 4 ends at 1 on
// a roll of 0 and at 0 on a roll of 25. From 15 the piece falls to 12, which still takes the roll.
TEST(ProcessingAttempt, FailureFromTenUpClearsTheGradeThenRollsOnce) {
    for (const int level : {10, 15}) {
        for (const bool raised : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (raised ? " raised" : ""));
            Bench b(level);
            b.s.jgyc(3) = 4;
            b.rng.pushPercent(99.9F);
            b.rng.pushPercent(raised ? 0.0F : 25.0F);
            b.attempt();
            EXPECT_EQ(b.s.jgyc(3), raised ? 1 : 0);
            EXPECT_EQ(b.rng.left(), 0U);
        }
    }
}

TEST(ProcessingAttempt, SuccessFromEightTakesNoHiddenRollButNineDoes) {
    Bench eight(8);
    eight.rng.pushPercent(0.0F);
    eight.attempt();
    EXPECT_EQ(eight.rng.taken(), 1U);

    Bench nine(9);
    nine.rng.pushPercent(0.0F);
    nine.rng.pushPercent(0.0F);
    nine.attempt();
    EXPECT_EQ(nine.s.jgdj(3), 10);
    EXPECT_EQ(nine.s.jgyc(3), 1);
}

// jgxz belongs to the game, not the piece. After a success on piece 3, the threshold of piece 7 at
// level 1 is 95 less 5, which is 90. The failed try sets the streak to +5, so it is put back to -5
// before the second try.
TEST(ProcessingAttempt, FirstSuccessLowersTheNextThresholdOfAnyPiece) {
    Bench b;
    b.rng.pushPercent(0.0F);
    b.attempt();
    ASSERT_EQ(b.s.jgxz, -5);
    // Level 1 has 95 %, less 5: a roll of 90 still succeeds, 90.00001 does not.
    b.s.dqzb = 7;
    b.s.jgdj(7) = 1;
    b.rng.pushPercent(90.00001F);
    EXPECT_FALSE(b.attempt().success);
    b.s.jgxz = -5;
    b.rng.pushPercent(90.0F);
    EXPECT_TRUE(b.attempt().success);
}

// A source that always draws the same: 0 succeeds wherever a success can
// happen, the top draw fails wherever a failure can.
struct Always : RandomSource {
    float u;
    explicit Always(float value) : u(value) {}
    float draw() override { return u; }
};

// Every streak correction a game can produce, searched over everything a
// player can do with the most pieces a profession has: process any of them,
// with either outcome where the roll allows it, or start a new game (fresh
// pieces, the correction kept). Pieces at the same levels in another order
// are one state.
TEST(ProcessingStreak, TheReachableCorrectionsAreExactlyThoseOfTheGame) {
    int most = 0;
    for (int k = 1; k <= kProfessionCount; ++k) most = std::max(most, pieceCount(k));
    ASSERT_EQ(most, 5);
    // What an attempt from each level and correction can lead to, by the
    // game's own attempt; a correction this far out is never reached.
    constexpr int kFar = 128;
    struct Move {
        bool possible = false;
        int level = 0, streak = 0;
    };
    // One pair of moves per level and streak from -127 to 127, at index level * 256 + streak +
    // 128. Slot 0 holds the success move and slot 1 the failure move.
    std::vector<std::array<Move, 2>> moves(static_cast<std::size_t>((kProcessingCap + 1) * 2 * kFar));
    const auto movesFrom = [&](int level, int streak) -> std::array<Move, 2>& {
        EXPECT_LT(std::abs(streak), kFar);
        return moves[static_cast<std::size_t>(level * 2 * kFar + streak + kFar)];
    };
    // nextafter(1, 0) is the largest float below 1, the top draw, and 0 is the lowest.
    Always success(0.0F), failure(std::nextafter(1.0F, 0.0F));
    for (int level = 0; level <= kProcessingCap; ++level) {
        for (int streak = 1 - kFar; streak < kFar; ++streak) {
            for (const bool wanted : {true, false}) {
                SimState g;
                g.dqzb = 1;
                g.jgdj(1) = level;
                g.jgxz = streak;
                const bool outcome =
                    processAttempt(g, wanted ? static_cast<RandomSource&>(success) : failure).success;
                // A move counts as possible only when the forced draw gives the wanted outcome. So
                // a threshold of 100 or more has no failure move, and one below 0 has no success
                // move.
                movesFrom(level, streak)[wanted ? 0 : 1] = {outcome == wanted, g.jgdj(1), g.jgxz};
            }
        }
    }

    struct State {
        std::array<int, 5> levels;
        int streak;
    };
    const auto key = [](const State& s) {
        // The streak, offset by 128, goes in the high bits, then each sorted level in four bits,
        // which holds levels 0 to 15. That makes 28 bits in all.
        auto k = static_cast<std::uint32_t>(s.streak + kFar);
        for (const int L : s.levels) k = k << 4 | static_cast<std::uint32_t>(L);
        return k;
    };
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(1 << 20);
    std::vector<State> todo;
    std::set<int> streaks;
    const auto reach = [&](State s) {
        std::sort(s.levels.begin(), s.levels.end());
        if (seen.insert(key(s)).second) todo.push_back(s);
    };
    reach({{}, 0});
    while (!todo.empty()) {
        const State at = todo.back();
        todo.pop_back();
        streaks.insert(at.streak);
        for (std::size_t i = 0; i < at.levels.size(); ++i) {
            for (const Move& m : movesFrom(at.levels[i], at.streak)) {
                if (!m.possible) continue;
                State next = at;
                next.levels[i] = m.level;
                next.streak = m.streak;
                reach(next);
            }
        }
        reach({{}, at.streak});
    }
    std::set<int> expected;
    // reachableStreak is asked over a range three times wider than any streak the search can hold.
    // The found set must equal its answers and run from kLeastStreak to kMostStreak.
    for (int s = -3 * kFar; s <= 3 * kFar; ++s) {
        if (reachableStreak(s)) expected.insert(s);
    }
    EXPECT_EQ(streaks, expected);
    EXPECT_EQ(*streaks.begin(), kLeastStreak);
    EXPECT_EQ(*streaks.rbegin(), kMostStreak);
}

}  // namespace
}  // namespace furnace
