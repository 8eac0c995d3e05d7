// Whole games, played only by clicks at points and the passing of time.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "model/statistics.h"

namespace furnace {
namespace {

constexpr const char* kSuccess = "【系统】加工成功";
constexpr const char* kFailure = "【系统】加工失败";

// Before a profession is picked, the furnace point at (700, 450) does not react. After profession
// 5, entries 17 to 21 stack 40 apart from top 80, so 17 sits at 80 and 21 at 240. The punching
// panel for piece 21 already asks for hole 2, so this piece starts the game with one hole.
TEST(PlayFlow, ProfessionFiveStartsWithTheShieldsHole) {
    Game g;
    EXPECT_TRUE(g.w().isShown("kaishi"));
    EXPECT_FALSE(g.clickAt(700, 450).handled) << "the furnaces wait for a profession";
    g.click("kaishi");
    EXPECT_FALSE(g.w().isShown("kaishi"));
    EXPECT_TRUE(g.w().isShown("zyxzk"));
    g.click("zhiye", 5);
    EXPECT_EQ(g.state().dqzy, 5);
    for (const int n : {17, 18, 19, 20, 21}) {
        EXPECT_TRUE(g.w().isShown("xzb", n));
        EXPECT_EQ(g.w().top("xzb", n), 80 + 40 * (n == 21 ? 4 : n - 17));
    }
    EXPECT_TRUE(g.w().isShown("jgjm"));
    EXPECT_TRUE(g.w().isShown("jgj0")) << "no piece yet: the processing button is greyed";
    EXPECT_FALSE(g.w().isShown("zdjg"));
    g.click("xzb", 21);
    EXPECT_EQ(g.w().caption("ksl"), "孔数 0/1");
    g.click("dkl");
    EXPECT_EQ(g.w().caption("dkx"), "2");
    EXPECT_EQ(g.w().caption("dkq"), "9");
    EXPECT_TRUE(g.w().isShown("dkcl", 3));
    EXPECT_EQ(g.w().caption("cglxs"), "50%");
    EXPECT_EQ(g.w().caption("dksx"), "5");
}

TEST(PlayFlow, APieceProcessedFromZeroToThree) {
    Game g;
    g.startAs(2);
    g.click("xzb", 6);
    const struct {
        bool success;
        int level;
        const char* next;
        const char* gold;
        const char* stones;
        const char* message;
    } steps[] = {
        {true, 1, "2", "50", nullptr, kSuccess},
        {false, 1, "2", "50", nullptr, kFailure},
        {true, 2, "3", "60", nullptr, kSuccess},
        {true, 3, "4", "70", "3", kSuccess},
    };
    // The expected log grows by one line per attempt, so each whole-log comparison also proves
    // that no extra line was written.
    std::vector<std::string> log;
    for (const auto& step : steps) {
        // After an attempt the button lies under jgj0 until the flash uncovers it, so each step
        // waits before scripting and clicking.
        g.wait(1000);
        g.scriptProcessing(step.success);
        g.click("jgj");
        log.push_back(step.message);
        EXPECT_EQ(g.state().jgdj(6), step.level);
        EXPECT_EQ(g.w().caption("jgx"), step.next);
        EXPECT_EQ(g.w().caption("jgq"), step.gold);
        EXPECT_EQ(g.w().isShown("jgwn"), step.stones != nullptr);
        if (step.stones) EXPECT_EQ(g.w().caption("jgwn"), step.stones);
        EXPECT_EQ(g.w().caption("zbmz"), "千智冕+" + std::to_string(step.level));
        EXPECT_EQ(g.logLines(), log);
    }
    // Each attempt pays the gold of the level it starts from. That is 40 at 0, then 50 twice at 1,
    // since the failure keeps level 1, and 60 at 2.
    EXPECT_EQ(g.state().jbzs, 40 + 50 + 50 + 60);
}

// Profession 1, piece 1 on the processing panel, auto button pressed.
struct AutoRun : testing::Test {
    Game g;
    void SetUp() override {
        g.startAs(1);
        g.click("xzb", 1);
    }
    // Clicks every point that would otherwise open, close, query, choose or process. While the
    // auto run owns the game, none of them may be handled.
    void expectLocked() {
        for (const auto& [x, y] : {std::pair{700.0, 450.0},
                                   {700.0, 250.0},
                                   {700.0, 100.0},     // furnaces
                                   {565.0, 28.0},      // close
                                   {515.0, 477.0},     // query
                                   {400.0, 140.0},     // the list
                                   {370.0, 476.0}}) {  // 加工
            EXPECT_FALSE(g.clickAt(x, y).handled) << "(" << x << ", " << y << ") reacted";
        }
    }
};

TEST_F(AutoRun, FromZeroToTenThroughFailures) {
    g.click("zdjg");
    EXPECT_EQ(g.form().ws.zdmb, 10);
    EXPECT_TRUE(g.w().isShown("zdqx"));
    // 0..5 up, a failure at 6 (back to 4), up to 9, a failure (back to 5), up to 10.
    std::vector<bool> outcomes;
    // Six, one, five, one and five outcomes make eighteen ticks. The failure at 6 drops to 4 and
    // the failure at 9 drops to 5, by the failure table, and the last success reaches the target
    // of 10.
    for (int i = 0; i < 6; ++i) outcomes.push_back(true);
    outcomes.push_back(false);
    for (int i = 0; i < 5; ++i) outcomes.push_back(true);
    outcomes.push_back(false);
    for (int i = 0; i < 5; ++i) outcomes.push_back(true);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        expectLocked();
        g.scriptProcessing(outcomes[i]);
        // Each 1500 ms wait brings exactly one auto tick. The outcome is queued before it, and
        // left() at 0 shows that the tick drew every queued roll.
        g.wait(1500);
        EXPECT_EQ(g.rng.left(), 0U) << "tick " << i + 1 << " made one attempt";
    }
    EXPECT_EQ(g.state().jgdj(1), 10);
    const auto log = g.logLines();
    ASSERT_GE(log.size(), 2U);
    EXPECT_EQ(log[log.size() - 2], kSuccess);
    EXPECT_EQ(log.back(), "【系统】自动完成");
    EXPECT_FALSE(g.w().timerOn("zidong"));
    // With the run finished and the zidong timer off, the extra 3000 ms may not change the level.
    g.wait(3000);
    EXPECT_EQ(g.state().jgdj(1), 10) << "the run has stopped";
    EXPECT_TRUE(g.w().isShown("cx"));
    EXPECT_TRUE(g.w().isShown("zdjg"));
    EXPECT_FALSE(g.w().isShown("zdqx"));

    // A second run from 10 aims at 15 and leaves the auto button covered.
    g.click("zdjg");
    // From level 10 the target is 15, the cap. Reaching it leaves zdjg0 over the auto button, so a
    // hit at (370, 506) lands on the cover.
    EXPECT_EQ(g.form().ws.zdmb, 15);
    for (int level = 10; level < 15; ++level) {
        g.scriptProcessing(true);
        g.wait(1500);
    }
    EXPECT_EQ(g.state().jgdj(1), 15);
    EXPECT_EQ(g.logLines().back(), "【系统】自动完成");
    EXPECT_TRUE(g.w().isShown("zdjg0"));
    EXPECT_EQ(g.w().hitTest(370, 506), g.w().id("zdjg0"));
}

// The first tick is due at 1500 ms, so a cancel at 1000 ms comes before any attempt. No gold is
// spent, one line is logged, and afterwards the furnace at (700, 250) opens the punching panel
// again.
TEST_F(AutoRun, ACancelBeforeTheFirstTickOnlyLogsAndUnlocks) {
    g.click("zdjg");
    g.wait(1000);
    g.click("zdqx");
    EXPECT_EQ(g.logLines(), std::vector<std::string>{"【系统】自动取消"});
    EXPECT_EQ(g.state().jbzs, 0);
    g.wait(5000);
    EXPECT_EQ(g.state().jbzs, 0) << "no tick after a cancel";
    EXPECT_TRUE(g.clickAt(700, 250).handled) << "the furnaces answer again";
    EXPECT_TRUE(g.w().isShown("dkjm"));
}

// One processing success sets the streak to -5, and the punch after it leaves the streak there.
// Each 1350 ms wait lets a flash end before the next click. The reset clears profession, gold,
// material, levels, panels and the statistics, yet the streak carries into the next game.
TEST(PlayFlow, TheResetWithTheStatisticsOpenClearsTheGameButNotTheStreak) {
    Game g;
    g.startAs(5);
    g.click("xzb", 17);
    g.scriptProcessing(true);
    g.click("jgj");
    g.wait(1350);
    g.click("dkl");
    g.click("xzb", 21);
    g.scriptPunch(true);
    g.click("dkj");
    g.wait(1350);
    g.click("chaxun");
    const int streak = g.state().jgxz;
    ASSERT_EQ(streak, -5);

    g.click("cx");
    EXPECT_FALSE(g.w().isShown("tongji"));
    EXPECT_EQ(g.state().jgxz, streak);
    EXPECT_EQ(g.state().dqzy, 0);
    EXPECT_EQ(g.state().jbzs, 0);
    EXPECT_EQ(g.state().clsl(3), 0);
    EXPECT_EQ(g.state().jgdj(17), 0);
    EXPECT_EQ(g.w().caption("Label1"), "");
    EXPECT_EQ(g.form().ws.xxts, 0);
    for (const char* gone : {"wn", "jgwnk", "jgwn", "jgjm", "dkjm", "shang", "zbmz", "chaxun"}) {
        EXPECT_FALSE(g.w().isShown(gone)) << gone;
    }
    EXPECT_TRUE(g.w().isShown("zyxzk"));
    EXPECT_TRUE(g.w().isShown("sy"));

    g.click("zhiye", 5);
    g.click("xzb", 21);
    EXPECT_FALSE(g.w().isShown("ksl"));
    EXPECT_FALSE(g.w().isShown("ks", 1));
    // The new game gives no hole marker to piece 21, and querying shows the summary of a default
    // state.
    EXPECT_EQ(g.state().kongshu(21), 0) << "the starting hole belongs to the first game";
    g.click("chaxun");
    EXPECT_EQ(g.w().caption("tongji"), summaryText(SimState{}));
}

// Boost items chosen on the punching panel do not survive a switch to the processing furnace.
// Coming back shows 80% and a count of 0.
TEST(PlayFlow, SwitchingFurnacesRefreshesTheChosenPiece) {
    Game g;
    g.startAs(3);
    g.click("xzb", 11);
    g.click("dkl");
    g.click("jia");
    g.click("jia");
    EXPECT_EQ(g.w().caption("cglxs"), "93.29%");
    g.click("jgl");
    EXPECT_EQ(g.w().caption("jgx"), "1");
    EXPECT_FALSE(g.w().isShown("cglxs"));
    g.click("dkl");
    EXPECT_EQ(g.w().caption("cglxs"), "80%") << "a fresh rate with no boost items";
    EXPECT_EQ(g.w().caption("sxgs"), "0");

    // The inlay panel covers what lies beneath it and catches its clicks.
    g.click("xql");
    EXPECT_TRUE(g.w().isShown("xqjm"));
    EXPECT_FALSE(g.w().isShown("dkjm"));
    // While the inlay panel is open, these points hit xqjm and nothing reacts, the close button at
    // x 555 included. At x 570 the reset is still reached.
    for (const auto& [x, y] : {std::pair{370.0, 495.0}, {400.0, 140.0}, {515.0, 477.0}, {555.0, 28.0}}) {
        const auto r = g.clickAt(x, y);
        EXPECT_EQ(r.hit, g.w().id("xqjm"));
        EXPECT_FALSE(r.handled);
    }
    EXPECT_TRUE(g.clickAt(570, 28).handled) << "the close button's right edge still resets";
    EXPECT_TRUE(g.w().isShown("xqjm")) << "the reset leaves the inlay panel open";

    // After the reset, a furnace opens its panel before any profession.
    g.click("jgl");
    EXPECT_TRUE(g.w().isShown("jgjm"));
    EXPECT_TRUE(g.w().isShown("jgj0"));
    EXPECT_FALSE(g.w().isShown("zdjg"));
    g.click("zhiye", 1);
    EXPECT_TRUE(g.w().isShown("jgjm"));
    EXPECT_TRUE(g.w().isShown("xzb", 1));
}

}  // namespace
}  // namespace furnace
