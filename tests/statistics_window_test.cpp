/*
 * Drives the Game fixture through clicks and waits to test the statistics window. "chaxun" shows
 * "tongji" over "tongjibj" with summaryText as the caption and disables or hides the panel
 * controls. A click on the text closes the window and restores those controls, while a click on
 * the frame leaves it open. A punching panel gets "jian" back only when boost items were placed.
 */
#include <gtest/gtest.h>

#include "flow/furnaces.h"
#include "game_fixture.h"
#include "model/statistics.h"

namespace furnace {
namespace {

TEST(StatisticsWindow, ShowsTheSummaryAndSwitchesTheProcessingPanelOff) {
    Game g;
    g.startAs(1);
    g.click("xzb", 2);
    g.scriptProcessing(true);
    g.click("jgj");
    g.wait(1350);
    g.click("chaxun");
    EXPECT_TRUE(g.w().isShown("tongji"));
    EXPECT_TRUE(g.w().isShown("tongjibj"));
    EXPECT_EQ(g.w().caption("tongji"), summaryText(g.state()));
    for (const char* off : {"jgj", "zdjg", "zdqx", "jgl", "dkl", "chaxun"})
        EXPECT_FALSE(g.w().isEnabled(off)) << off;
    for (const char* hidden : {"jgl", "dkl", "xql"}) EXPECT_FALSE(g.w().isShown(hidden)) << hidden;

    // The list lies beneath the window: a click there reaches the text.
    const auto r = g.clickAt(400, 130);
    EXPECT_EQ(r.hit, g.w().id("tongji"));
    EXPECT_FALSE(g.w().isShown("tongji"));
    EXPECT_EQ(g.state().dqzb, 2) << "no piece was chosen through the window";
    for (const char* on : {"jgj", "zdjg", "zdqx", "jgl", "dkl", "chaxun"})
        EXPECT_TRUE(g.w().isEnabled(on)) << on;
    for (const char* shown : {"jgl", "dkl", "xql"}) EXPECT_TRUE(g.w().isShown(shown)) << shown;
}

TEST(StatisticsWindow, APunchingPanelGetsMinusBackOnlyWithBoostItemsPlaced) {
    // Running with 0 and with 3 boost items checks both outcomes for "jian" after the window
    // closes.
    for (const int boosts : {0, 3}) {
        SCOPED_TRACE(boosts);
        Game g;
        g.startAs(3);
        g.click("dkl");
        g.click("xzb", 11);
        for (int i = 0; i < boosts; ++i) g.click("jia");
        g.scriptPunch(false);
        g.click("dkj");
        g.click("chaxun");
        for (const char* off : {"dkj", "jia", "jian", "jgl", "dkl", "chaxun"}) {
            EXPECT_FALSE(g.w().isEnabled(off)) << off;
        }
        // Punch, + and − do nothing while it is open.
        for (const auto& [x, y] : {std::pair{370.0, 495.0}, {530.0, 390.0}, {553.0, 390.0}}) {
            EXPECT_FALSE(g.clickAt(x, y).handled);
        }
        // Only the one punch made before the window opened is counted, which shows that the
        // blocked clicks did nothing.
        EXPECT_EQ(g.state().jbzs, 1);
        g.wait(1350);  // the flash ends meanwhile and uncovers the button
        g.click("tongji");
        EXPECT_TRUE(g.w().isEnabled("dkj"));
        EXPECT_TRUE(g.w().isEnabled("jia"));
        // "jian" comes back enabled only when at least one boost item was added with "jia".
        EXPECT_EQ(g.w().isEnabled("jian"), boosts > 0);
        g.scriptPunch(false);
        g.click("dkj");
        EXPECT_EQ(g.state().jbzs, 2) << "the punch button works again";
    }
}

TEST(StatisticsWindow, AClickOnTheFrameOutsideTheTextLeavesItOpen) {
    Game g;
    g.startAs(4);
    g.click("chaxun");
    const Rect text = g.w().rect(g.w().id("tongji"));
    // A point 5 pixels above and to the left of the text rectangle falls on the "tongjibj" frame
    // instead of the text.
    const auto r = g.clickAt(text.left - 5, text.top - 5);
    EXPECT_EQ(r.hit, g.w().id("tongjibj"));
    EXPECT_TRUE(g.w().isShown("tongji"));
    EXPECT_EQ(g.w().caption("tongji"), summaryText(SimState{}));
}

}  // namespace
}  // namespace furnace
