/*
 * Drives the punching panel through the Game fixture. It covers the figures for a fresh piece, the
 * boost buttons and the rate they give, and the cover over the punch button during the 1350 ms
 * flash. It also covers what success, failure, a full piece and a destroyed piece leave on screen.
 * open starts a game, switches to the punching furnace and then picks the piece, in that order.
 */
#include <gtest/gtest.h>

#include "flow/furnaces.h"
#include "game_fixture.h"

namespace furnace {
namespace {

// A profession's game on the punching panel.
struct PunchingPanel : testing::Test {
    Game g;
    void open(int profession, int piece) {
        g.startAs(profession);
        g.click("dkl");
        g.click("xzb", piece);
    }
    std::vector<int> tiersShown() {
        std::vector<int> tiers;
        for (int t = 1; t <= 7; ++t) {
            if (g.w().isShown("dkcl", t)) tiers.push_back(t);
        }
        return tiers;
    }
    // The punch button counts as usable only when nothing, such as the dkj0 cover, lies above it
    // at this point.
    bool buttonUsable() { return g.w().hitTest(370, 495) == g.w().id("dkj"); }
};

// Hole 1 of a seven-hole piece shows 80% with no boosts, a cost of 1 and tier 1 material, and − is
// disabled at a count of 0.
TEST_F(PunchingPanel, AFreshSevenHolePiece) {
    open(1, 1);
    EXPECT_EQ(g.w().caption("cglxs"), "80%");
    EXPECT_EQ(g.w().caption("dkx"), "1");
    EXPECT_EQ(g.w().caption("dksx"), "7");
    EXPECT_EQ(g.w().caption("dkq"), "1");
    EXPECT_EQ(g.w().caption("sxgs"), "0");
    EXPECT_EQ(tiersShown(), std::vector<int>{1});
    EXPECT_FALSE(g.w().isEnabled("jian"));
    EXPECT_TRUE(buttonUsable());
}

TEST_F(PunchingPanel, PlusAndMinusChangeTheRate) {
    open(2, 5);  // the second staff: seven holes like the first
    const struct {
        const char* button;
        const char* count;
        const char* rate;
        bool minusOn;
    } steps[] = {{"jia", "1", "89.99%", true},
                 {"jian", "0", "80%", false},
                 {"jia", "1", "89.99%", true},
                 {"jia", "2", "93.29%", true},
                 {"jian", "1", "89.99%", true}};
    // One boost raises 80% to 89.99% and two raise it to 93.29%. − is enabled only while the count
    // is above 0.
    for (const auto& step : steps) {
        g.click(step.button);
        EXPECT_EQ(g.w().caption("sxgs"), step.count);
        EXPECT_EQ(g.w().caption("cglxs"), step.rate);
        EXPECT_EQ(g.w().isEnabled("jian"), step.minusOn);
    }
    // A disabled − swallows its click.
    g.click("jian");
    // With the count back at 0, the disabled − is hit at this point but handles nothing.
    const auto r = g.clickAt(554, 390);
    EXPECT_FALSE(r.handled);
    EXPECT_EQ(g.w().caption("sxgs"), "0");
}

TEST_F(PunchingPanel, TheButtonIsCoveredForTheWholeFlash) {
    open(2, 7);
    g.scriptPunch(true);
    g.click("dkj");
    // Checked at each 150 ms step up to 1200. The cover lifts only when the flash ends at 1350 and
    // gx1 stops.
    for (int t = 150; t < 1350; t += 150) {
        g.wait(150);
        EXPECT_FALSE(buttonUsable()) << "at " << t;
    }
    g.wait(150);
    EXPECT_TRUE(buttonUsable());
    EXPECT_FALSE(g.w().timerOn("gx1"));
}

TEST_F(PunchingPanel, SuccessOnHoleSixShowsTheLastHoleAndKeepsTheBoosts) {
    open(1, 3);
    // The holes are set in the state and the panel is refreshed by xzb_Click. Hole 6 uses 10 units
    // of tier 6, counted in clsl(6), and the two boosts go into sxzs. Afterwards the panel asks
    // for hole 7 at 100 gold with tier 7 and still shows 2 boosts.
    g.state().kongshu(3) = 5;
    xzb_Click(g.form(), 3);
    g.click("jia");
    g.click("jia");
    g.scriptPunch(true);
    g.click("dkj");
    EXPECT_EQ(g.logLines().back(), "【系统】打孔成功");
    EXPECT_EQ(g.state().kongshu(3), 6);
    EXPECT_EQ(g.w().caption("dkx"), "7");
    EXPECT_EQ(g.w().caption("dkq"), "100");
    EXPECT_EQ(tiersShown(), std::vector<int>{7});
    EXPECT_EQ(g.w().caption("sxgs"), "2");
    EXPECT_EQ(g.w().caption("cglxs"), "15.59%");  // 1 - 27/32 = 0.15625 -> 0.156, less 0.0001
    EXPECT_FALSE(g.w().isEnabled("jian"));
    EXPECT_EQ(g.state().sxzs, 2);
    EXPECT_EQ(g.state().clsl(6), 10);
}

TEST_F(PunchingPanel, APieceThatBecomesFullKeepsItsButtonCoveredAfterTheFlash) {
    open(4, 16);  // shoes: five holes
    g.state().kongshu(16) = 4;
    xzb_Click(g.form(), 16);
    g.click("jia");
    g.scriptPunch(true);
    g.click("dkj");
    // At once: no rate, next hole or material; cost and boost slot stay.
    for (const char* gone : {"cglxs", "dkx"}) EXPECT_FALSE(g.w().isShown(gone)) << gone;
    // Right after the last hole, the rate, next hole and tiers go. The cost and boost controls
    // stay until the flash ends.
    EXPECT_TRUE(tiersShown().empty());
    for (const char* still : {"dkq", "sx", "sxk", "sxgs", "jia", "jian", "dksx"}) {
        EXPECT_TRUE(g.w().isShown(still)) << still;
    }
    // After the flash the cover stays, because a full piece has no hole left to punch.
    g.wait(1350);
    EXPECT_TRUE(g.w().isShown("dkj0"));
    EXPECT_FALSE(buttonUsable());
    for (const char* gone : {"dkq", "sx", "sxk", "sxgs", "jia", "jian", "cglxs", "dkx"}) {
        EXPECT_FALSE(g.w().isShown(gone)) << gone;
    }
    EXPECT_EQ(g.w().caption("dksx"), "5");
    EXPECT_EQ(g.w().caption("ksl"), "孔数 0/5");
    EXPECT_EQ(g.w().colour("zbmz"), (Rgb{230, 220, 35}));
}

// A failure without destruction still pays hole 1's gold of 1 and 10 units of tier 1, and it
// leaves the hole count and figures unchanged.
TEST_F(PunchingPanel, AFailureKeepsTheFiguresAndStillCounts) {
    open(3, 10);
    g.scriptPunch(false);
    g.click("dkj");
    EXPECT_EQ(g.logLines().back(), "【系统】打孔失败");
    EXPECT_EQ(g.w().caption("cglxs"), "80%");
    EXPECT_EQ(g.w().caption("dkx"), "1");
    EXPECT_EQ(g.state().jbzs, 1);
    EXPECT_EQ(g.state().clsl(1), 10);
    EXPECT_EQ(g.state().kongshu(10), 0);
}

TEST_F(PunchingPanel, ADestroyedPieceLeavesTheListAndThePanel) {
    open(2, 5);
    // The second argument scripts destruction. The piece is unchosen, counted in bzsl and bzbz,
    // and dropped from the list. Later entries move up 40 each, and its level and holes reset.
    // With no piece chosen, the button area takes no click even after the flash.
    g.scriptPunch(false, true);
    g.click("dkj");
    EXPECT_EQ(g.logLines().back(), "【系统】打孔失败");
    EXPECT_EQ(g.state().dqzb, 0);
    EXPECT_EQ(g.state().bzsl, 1);
    EXPECT_EQ(g.form().ws.bzbz, 1);
    EXPECT_FALSE(g.w().isShown("xzb", 5));
    for (const auto& [n, top] : {std::pair{6, 80.0}, {7, 120.0}, {8, 160.0}}) {
        EXPECT_TRUE(g.w().isShown("xzb", n));
        EXPECT_EQ(g.w().top("xzb", n), top);
    }
    for (const char* gone : {"dkj", "cglxs", "sx", "sxk", "sxgs", "dkx", "jia", "jian", "dksx", "dkq", "zb",
                             "shang", "xia", "zbmz", "dmz"}) {
        if (std::string_view(gone) == "zb") {
            EXPECT_FALSE(g.w().isShown("zb", 5));
        } else {
            EXPECT_FALSE(g.w().isShown(gone)) << gone;
        }
    }
    EXPECT_TRUE(tiersShown().empty());
    EXPECT_EQ(g.w().caption("cglxs"), "");
    g.wait(1350);
    EXPECT_FALSE(g.w().isShown("dkj"));
    EXPECT_FALSE(g.w().isShown("dkj0"));
    EXPECT_EQ(g.state().jgdj(5), 0);
    EXPECT_EQ(g.state().kongshu(5), 0);
    EXPECT_FALSE(g.clickAt(370, 495).handled) << "nothing to punch until another piece is chosen";
}

TEST_F(PunchingPanel, TheLastLossOfAProfessionEndsTheGame) {
    for (const int profession : {1, 5}) {
        SCOPED_TRACE(profession);
        Game game;
        game.startAs(profession);
        game.click("dkl");
        const int pieces = pieceCount(profession);
        // The wait lets the previous flash end before each punch. Only the loss of the last piece
        // opens the box. The game is not ended while the box is open, but the window is closed and
        // takes no click.
        for (int lost = 1; lost <= pieces; ++lost) {
            // Always the first remaining entry, at top 80.
            game.clickAt(400, 100);
            ASSERT_NE(game.state().dqzb, 0);
            game.wait(1350);
            game.scriptPunch(false, true);
            game.click("dkj");
            EXPECT_EQ(game.boxes.size(), lost == pieces ? 1U : 0U) << "after loss " << lost;
        }
        ASSERT_EQ(game.boxes.size(), 1U);
        EXPECT_EQ(game.boxes[0].text, "恭喜！装备全爆完啦...重新来过吧！");
        EXPECT_EQ(game.boxes[0].title, "GAME OVER");
        EXPECT_FALSE(game.s.ended()) << "the game ends when the box goes";
        EXPECT_TRUE(game.w().closed());
        EXPECT_FALSE(game.clickAt(700, 450).handled) << "a closed window takes no clicks";
    }
}

TEST_F(PunchingPanel, AButtonUncoveredWithNoPieceOnThePanelDoesNothing) {
    // A flash that outlives a reset ends on a freshly reopened panel and
    // uncovers the button while no piece is chosen.
    open(1, 1);
    g.scriptPunch(true);
    g.click("dkj");
    g.wait(300);
    g.click("cx");
    g.click("zhiye", 2);
    g.click("dkl");
    g.wait(1050);
    ASSERT_TRUE(buttonUsable());
    const double spent = g.state().jbzs;
    g.click("dkj");
    EXPECT_EQ(g.state().jbzs, spent);
    EXPECT_EQ(g.state().dqzb, 0);
}

}  // namespace
}  // namespace furnace
