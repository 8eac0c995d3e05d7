/*
 * Drives the processing panel of profession 3 with piece 9 through the Game fixture. It checks the
 * figures written after each attempt, the flash frames 1 to 8 that come 150 ms apart, and when the
 * covered button takes clicks again. The fixture sets a level straight in the state and refreshes
 * the panel through xzb_Click, because the chosen entry cannot be clicked.
 */
#include "panels/processing_panel.h"

#include <gtest/gtest.h>

#include "flow/furnaces.h"
#include "game_fixture.h"

namespace furnace {
namespace {

// Profession 3 on the processing panel with the polearm (piece 9) chosen.
struct ProcessingPanel : testing::Test {
    Game g;
    void SetUp() override {
        g.startAs(3);
        g.click("xzb", 9);
    }
    // Puts the piece at a level (as if processed there) and refreshes the
    // panel; the chosen entry lies under its highlight, so no click reaches it.
    void atLevel(int level) {
        // The streak is cleared too, so each case runs at the bare table rate, not one shifted by
        // the previous case.
        g.state().jgdj(9) = level;
        g.state().jgxz = 0;
        xzb_Click(g.form(), 9);
    }
    int shownFrame() {
        // Returns the single flash frame shown, or -1 when none is shown. Two frames at once fail
        // the test.
        int frame = -1;
        for (int i = 0; i <= 9; ++i) {
            if (g.w().isShown("tx", i)) {
                EXPECT_EQ(frame, -1) << "two frames at once";
                frame = i;
            }
        }
        return frame;
    }
};

TEST_F(ProcessingPanel, FiguresAfterAnAttempt) {
    const struct {
        int from;
        bool success;
        int to;
        const char* next;
        const char* gold;
        const char* stones;  // nullptr: no 万年玄石 shown
        bool capCovered;
        const char* message;
    } cases[] = {
        {14, true, 15, "15", "190", "12", true, "【系统】加工成功"},
        {15, false, 12, "13", "160", "12", false, "【系统】加工失败"},
        {0, true, 1, "2", "50", nullptr, false, "【系统】加工成功"},
        {1, true, 2, "3", "60", nullptr, false, "【系统】加工成功"},
        {2, true, 3, "4", "70", "3", false, "【系统】加工成功"},
        {3, false, 3, "4", "70", "3", false, "【系统】加工失败"},
        {7, true, 8, "9", "120", "8", false, "【系统】加工成功"},
        {8, true, 9, "10", "130", "10", false, "【系统】加工成功"},
        {9, true, 10, "11", "140", "10", false, "【系统】加工成功"},
        {10, false, 10, "11", "140", "10", false, "【系统】加工失败"},
        {1, false, 1, "2", "50", nullptr, false, "【系统】加工失败"},
    };
    // The 2000 ms wait lets the previous flash uncover the button. Captions give the next level
    // and its gold. From 15 a failure drops to 12, so the next level is 13 for 160 gold. Stones
    // appear only where that next level needs some, from 3 up.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.success ? " success" : " failure"));
        atLevel(c.from);
        g.wait(2000);
        g.scriptProcessing(c.success);
        g.click("jgj");
        EXPECT_EQ(g.state().jgdj(9), c.to);
        EXPECT_EQ(g.logLines().back(), c.message);
        EXPECT_EQ(g.w().caption("jgx"), c.next);
        EXPECT_EQ(g.w().caption("jgq"), c.gold);
        EXPECT_EQ(g.w().caption("jgsx"), "15");
        EXPECT_EQ(g.w().isShown("wn"), c.stones != nullptr);
        EXPECT_EQ(g.w().isShown("jgwnk"), c.stones != nullptr);
        EXPECT_EQ(g.w().isShown("jgwn"), c.stones != nullptr);
        if (c.stones) EXPECT_EQ(g.w().caption("jgwn"), c.stones);
        // zdjg0 covers the auto button only when the piece stands at 15, the cap that jgsx shows.
        EXPECT_EQ(g.w().isShown("zdjg0"), c.capCovered);
        EXPECT_EQ(g.w().caption("zbmz"), "太阴戳魂戟" + (c.to > 0 ? "+" + std::to_string(c.to) : ""));
        EXPECT_EQ(g.rng.left(), 0U);
    }
}

TEST_F(ProcessingPanel, AFreshPieceShowsLevelOneForFortyGold) {
    EXPECT_EQ(g.w().caption("jgx"), "1");
    EXPECT_EQ(g.w().caption("jgq"), "40");
    EXPECT_FALSE(g.w().isShown("wn"));
    EXPECT_FALSE(g.w().isShown("zdjg0"));
    EXPECT_TRUE(g.w().isShown("zdjg"));
}

TEST_F(ProcessingPanel, FlashCoversTheButtonUntilFrameSix) {
    g.scriptProcessing(true);
    g.click("jgj");
    EXPECT_TRUE(g.w().isShown("jgj0"));
    EXPECT_EQ(shownFrame(), -1) << "the ends are hidden when the flash starts";
    // Frames advance one per 150 ms. The button stays covered for frames 1 to 5 and is uncovered
    // from frame 6, at 900 ms.
    for (int frame = 1; frame <= 8; ++frame) {
        g.wait(150);
        EXPECT_EQ(shownFrame(), frame) << "at " << g.w().now();
        EXPECT_EQ(g.w().isShown("jgj0"), frame < 6) << "frame " << frame;
    }
    EXPECT_TRUE(g.w().timerOn("gx2"));
    g.wait(150);  // 1350 ms
    EXPECT_EQ(shownFrame(), -1);
    EXPECT_FALSE(g.w().timerOn("gx2"));
}

TEST_F(ProcessingPanel, ASecondClickAt500MsDoesNothingAndOneAt1000MsAttemptsAgain) {
    const Rect button = g.w().rect(g.w().id("jgj"));
    const double x = button.left + 20, y = button.top + 12;
    g.scriptProcessing(true);
    g.clickAt(x, y);  // t = 0
    EXPECT_EQ(g.state().jbzs, 40);

    g.wait(500);
    const auto covered = g.clickAt(x, y);
    EXPECT_EQ(covered.hit, g.w().id("jgj0"));
    EXPECT_FALSE(covered.handled);
    EXPECT_EQ(g.state().jbzs, 40);

    // The click at 500 ms hits the cover and spends nothing. At 1000 ms the attempt from level 1
    // costs 50. The restarted flash keeps the timer's phase, so frame 1 comes 50 ms later, at
    // 1050.
    g.wait(500);  // t = 1000: the button came back with frame 6
    g.scriptProcessing(true);
    EXPECT_TRUE(g.clickAt(x, y).handled);
    EXPECT_EQ(g.state().jbzs, 40 + 50);
    EXPECT_EQ(shownFrame(), -1) << "the flash starts over";
    g.wait(50);  // the timer keeps its 150 ms rhythm: next tick at 1050
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_TRUE(g.w().isShown("jgj0"));
}

}  // namespace
}  // namespace furnace
