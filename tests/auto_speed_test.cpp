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
    // Every seeded game starts the same way: startAs(1) and then a click on xzb 1. Runs with the
    // same seed therefore roll alike.
    explicit SeededGame(std::uint64_t seed) : GameOn<SeededSource>(seed) {
        startAs(1);
        click("xzb", 1);
    }
};

// Runs to +10 and then to +15 at a speed; the normal pace waits out each run
// and the flash after it.
void runBoth(SeededGame& g, AutoSpeed speed) {
    setAutoSpeed(g.form(), speed);
    for (int run = 0; run < 2; ++run) {
        g.click("zdjg");
        while (g.form().w.timerOn("zidong")) g.wait(autoInterval(speed));
        g.wait(2000);
    }
}

TEST(AutoSpeed, EveryPaceEndsWhereTheGamesOwnPaceEnds) {
    for (const std::uint64_t seed : {1U, 7U, 2024U}) {
        SeededGame normal(seed);
        runBoth(normal, AutoSpeed::Normal);
        // The normal pace must reach kProcessingCap; each faster speed on the same seed must then
        // leave the same game state.
        ASSERT_EQ(normal.form().s.jgdj(1), kProcessingCap);
        for (const AutoSpeed speed : {AutoSpeed::Four, AutoSpeed::Sixteen, AutoSpeed::Instant}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", speed " +
                         std::to_string(static_cast<int>(speed)));
            SeededGame fast(seed);
            runBoth(fast, speed);
            expectSameGame(normal.form(), fast.form());
        }
    }
}

TEST(AutoSpeed, TheInstantRunFinishesInTheClickAndFasterPacesShowNoFlash) {
    SeededGame g(5);
    setAutoSpeed(g.form(), AutoSpeed::Instant);
    g.click("zdjg");
    EXPECT_EQ(g.form().s.jgdj(1), 10);
    EXPECT_FALSE(g.form().w.timerOn("zidong"));
    EXPECT_FALSE(g.form().w.timerOn("gx2"));
    // More than 9 attempts are needed to reach level 10, and the piece's history must count the
    // same attempts as the run.
    EXPECT_GT(g.form().ws.autoAttempts, 9);
    EXPECT_EQ(g.form().ws.history(1).attempts, g.form().ws.autoAttempts);

    SeededGame four(5);
    setAutoSpeed(four.form(), AutoSpeed::Four);
    four.click("zdjg");
    // At Four, one attempt is made every 375 ms, for up to 5 ticks, and no flash timer or tx frame
    // 0 to 9 may appear.
    for (int tick = 0; tick < 5 && four.form().w.timerOn("zidong"); ++tick) {
        four.wait(375);
        EXPECT_EQ(four.form().ws.autoAttempts, tick + 1) << "one attempt every 375 ms";
        EXPECT_FALSE(four.form().w.timerOn("gx2"));
        for (int i = 0; i <= 9; ++i) EXPECT_FALSE(four.form().w.isShown("tx", i));
    }
}

TEST(AutoSpeed, AChangeOfSpeedDuringARunTakesTheNextTick) {
    SeededGame g(11);
    g.click("zdjg");
    g.wait(50);
    setAutoSpeed(g.form(), AutoSpeed::Sixteen);
    // The switch comes 50 ms in, and the next tick is due 94 ms after the run began. Waiting to
    // 1050 gives ticks at 94, 188, and so on up to 11 × 94 = 1034.
    EXPECT_EQ(g.form().w.nextDue(), 94) << "the tick in waiting keeps the time since the run began";
    g.wait(1000);
    EXPECT_EQ(g.form().ws.autoAttempts, 11) << "ticks at 94, 188, ..., 1034";
    setAutoSpeed(g.form(), AutoSpeed::Four);
    EXPECT_EQ(g.form().w.nextDue(), 1034 + 375);
    // The clock now reads 1709. One Four tick falls at 1409 and the next would be at 1784, so
    // there are 12 attempts. At Sixteen, 1409 + 94 = 1503 has already passed, so the tick is due
    // at 1709.
    g.wait(359 + 300);
    EXPECT_EQ(g.form().ws.autoAttempts, 12);
    setAutoSpeed(g.form(), AutoSpeed::Sixteen);
    EXPECT_EQ(g.form().w.nextDue(), 1709) << "overdue at the new pace: at once, never in the past";
}

TEST(ProcessingHistory, RecordsWhereThePieceStartedAndWhenItFirstReachedItsBest) {
    Game g;
    g.startAs(1);
    g.click("xzb", 1);
    const int streak = g.state().jgxz;
    // Up to 3, back to 1, up to 4.
    const std::vector<bool> outcomes = {true, true, true, false, true, true, true};
    // scriptProcessing fixes each attempt's outcome, and the 1500 ms wait lets it settle before
    // the next click. That makes seven attempts.
    for (const bool up : outcomes) {
        g.scriptProcessing(up);
        g.click("jgj");
        g.wait(1500);
    }
    const ProcessingHistory& h = g.form().ws.history(1);
    EXPECT_TRUE(h.started);
    EXPECT_EQ(h.startLevel, 0);
    EXPECT_EQ(h.startStreak, streak);
    EXPECT_EQ(h.bestLevel, g.state().jgdj(1));
    EXPECT_EQ(h.attempts, 7);
    // The best level is first reached on the seventh attempt, so attemptsToBest equals the total.
    EXPECT_EQ(h.attemptsToBest, 7);
    EXPECT_FALSE(g.form().ws.history(2).started);

    g.click("cx");
    EXPECT_FALSE(g.form().ws.history(1).started) << "a new game forgets the old pieces";
}

}  // namespace
}  // namespace furnace
