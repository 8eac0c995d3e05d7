// The speeds of an auto run: faster paces and the instant run end exactly
// where the game's own pace ends, with the same rolls.
#include <gtest/gtest.h>

#include <vector>

#include "flow/wiring.h"
#include "game_fixture.h"
#include "panels/auto_processing.h"

namespace furnace {
namespace {

// A game on a seeded roll, with a staff chosen on the processing panel.
struct SeededGame : GameOn<SeededSource> {
    explicit SeededGame(std::uint64_t seed) : GameOn<SeededSource>(seed) {
        startAs(1);
        click("xzb", 1);
    }
};

// Runs to +10 and then to +15 at a speed; the normal pace waits out each run
// and the flash after it.
void runBoth(SeededGame& g, AutoSpeed speed) {
    setAutoSpeed(g.f, speed);
    for (int run = 0; run < 2; ++run) {
        g.click("zdjg");
        while (g.f.w.timerOn("zidong")) g.f.w.advanceBy(autoInterval(speed));
        g.f.w.advanceBy(2000);
    }
}

TEST(AutoSpeed, EveryPaceEndsWhereTheGamesOwnPaceEnds) {
    for (const std::uint64_t seed : {1U, 7U, 2024U}) {
        SeededGame normal(seed);
        runBoth(normal, AutoSpeed::Normal);
        ASSERT_EQ(normal.f.s.jgdj(1), kProcessingCap);
        for (const AutoSpeed speed : {AutoSpeed::Four, AutoSpeed::Sixteen, AutoSpeed::Instant}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", speed " +
                         std::to_string(static_cast<int>(speed)));
            SeededGame fast(seed);
            runBoth(fast, speed);
            expectSameGame(normal.f, fast.f);
        }
    }
}

TEST(AutoSpeed, TheInstantRunFinishesInTheClickAndFasterPacesShowNoFlash) {
    SeededGame g(5);
    setAutoSpeed(g.f, AutoSpeed::Instant);
    g.click("zdjg");
    EXPECT_EQ(g.f.s.jgdj(1), 10);
    EXPECT_FALSE(g.f.w.timerOn("zidong"));
    EXPECT_FALSE(g.f.w.timerOn("gx2"));
    EXPECT_GT(g.f.ws.autoAttempts, 9);
    EXPECT_EQ(g.f.ws.history(1).attempts, g.f.ws.autoAttempts);

    SeededGame four(5);
    setAutoSpeed(four.f, AutoSpeed::Four);
    four.click("zdjg");
    for (int tick = 0; tick < 5 && four.f.w.timerOn("zidong"); ++tick) {
        four.f.w.advanceBy(375);
        EXPECT_EQ(four.f.ws.autoAttempts, tick + 1) << "one attempt every 375 ms";
        EXPECT_FALSE(four.f.w.timerOn("gx2"));
        for (int i = 0; i <= 9; ++i) EXPECT_FALSE(four.f.w.isShown("tx", i));
    }
}

TEST(AutoSpeed, AChangeOfSpeedDuringARunTakesTheNextTick) {
    SeededGame g(11);
    g.click("zdjg");
    g.f.w.advanceBy(50);
    setAutoSpeed(g.f, AutoSpeed::Sixteen);
    EXPECT_EQ(g.f.w.nextDue(), 94) << "the tick in waiting keeps the time since the run began";
    g.f.w.advanceBy(1000);
    EXPECT_EQ(g.f.ws.autoAttempts, 11) << "ticks at 94, 188, ..., 1034";
    setAutoSpeed(g.f, AutoSpeed::Four);
    EXPECT_EQ(g.f.w.nextDue(), 1034 + 375);
    g.f.w.advanceBy(359 + 300);
    EXPECT_EQ(g.f.ws.autoAttempts, 12);
    setAutoSpeed(g.f, AutoSpeed::Sixteen);
    EXPECT_EQ(g.f.w.nextDue(), 1709) << "overdue at the new pace: at once, never in the past";
}

TEST(ProcessingHistory, RecordsWhereThePieceStartedAndWhenItFirstReachedItsBest) {
    Game g;
    g.startAs(1);
    g.click("xzb", 1);
    const int streak = g.s().jgxz;
    // Up to 3, back to 1, up to 4.
    const std::vector<bool> outcomes = {true, true, true, false, true, true, true};
    for (const bool up : outcomes) {
        g.scriptProcessing(up);
        g.click("jgj");
        g.advance(1500);
    }
    const ProcessingHistory& h = g.f.ws.history(1);
    EXPECT_TRUE(h.started);
    EXPECT_EQ(h.startLevel, 0);
    EXPECT_EQ(h.startStreak, streak);
    EXPECT_EQ(h.bestLevel, g.s().jgdj(1));
    EXPECT_EQ(h.attempts, 7);
    EXPECT_EQ(h.attemptsToBest, 7);
    EXPECT_FALSE(g.f.ws.history(2).started);

    g.click("cx");
    EXPECT_FALSE(g.f.ws.history(1).started) << "a new game forgets the old pieces";
}

}  // namespace
}  // namespace furnace
