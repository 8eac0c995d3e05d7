/*
 * Checks the hidden-attribute texts and the rolls that raise hidden grades. Texts are compared
 * byte for byte for sample piece and grade pairs. jgchuyin raises a processing grade on a percent
 * roll. dkchuyin reads the current piece, its holes and its grade from SimState, and raises the
 * grade only on the last two holes of the piece's limit.
 */
#include "model/hidden.h"

#include <gtest/gtest.h>

#include <string>

namespace furnace {
namespace {

TEST(HiddenTexts, EveryGroupByteForByte) {
    // Both kinds of text start with a heading and a CRLF break, so the expected strings are built
    // by prefixing it.
    const std::string pt = "加工隐藏属性\r\n";
    const std::string dt = "打孔隐藏属性\r\n";
    const struct {
        int n, g;
        std::string processing, punching;
    } cases[] = {
        {1, 1, pt + "魔法攻击 +20", dt + "魔法暴击率 +2%"},
        {5, 2, pt + "魔法攻击 +25", dt + "魔法暴击率 +3%"},
        {9, 1, pt + "最大攻击 +40", dt + "暴击率 +2%"},
        {17, 5, pt + "最大攻击 +80", dt + "暴击率 +6%"},
        {2, 1, pt + "伤害抗性 +1%", dt + "伤害抗性 +40"},
        {18, 2, pt + "伤害抗性 +2%", dt + "伤害抗性 +60"},
        {3, 5, pt + "最大生命 +10%", dt + "最大生命 +17%"},
        {19, 1, pt + "最大生命 +6%", dt + "最大生命 +5%"},
        {4, 2, pt + "移动速度 +7%", dt + "移动速度 +8%"},
        {20, 5, pt + "移动速度 +10%", dt + "移动速度 +17%"},
        {21, 1, pt + "伤害抗性 +20", dt + "伤害抗性 +40"},
        {21, 2, pt + "伤害抗性 +25", dt + "伤害抗性 +60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "piece " << c.n << " grade " << c.g);
        EXPECT_EQ(jgycsz_a(c.n, c.g), c.processing);
        EXPECT_EQ(dkycsz_a(c.n, c.g), c.punching);
    }
}

TEST(HiddenRolls, ProcessingGradeRisesBelowTwentyFive) {
    ScriptedSource rng;
    // The two rolls sit on either side of 25. A roll of 24.99 raises grade 0 to 1, and 25.0 leaves
    // the grade at 1, so the bound is strict.
    rng.pushPercent(24.99F);
    rng.pushPercent(25.0F);
    int g = 0;
    jgchuyin(g, rng);
    EXPECT_EQ(g, 1);
    jgchuyin(g, rng);
    EXPECT_EQ(g, 1);
}

// On a seven-hole piece, hole 6 rises below 60 and hole 7 at grade 1 needs below 30. On five-hole
// pieces and the shield, holes 4 and 5 rise but hole 3 never does.
TEST(HiddenRolls, PunchingChancesComeOnTheLastTwoHolesOnly) {
    const struct {
        const char* what;
        int piece, holesAfterPunch, gradeBefore;
        float roll;
        int gradeAfter;
    } cases[] = {
        {"seven-hole, 5th hole: roll taken, nothing", 1, 5, 0, 0.0F, 0},
        {"seven-hole, 6th hole just below 60", 5, 6, 0, 59.999996F, 1},
        {"seven-hole, 6th hole just above 60", 5, 6, 0, 60.000004F, 0},
        {"seven-hole, 7th hole second chance at 30", 9, 7, 1, 29.99F, 2},
        {"seven-hole, 7th hole second chance fails just above 30", 9, 7, 1, 30.000002F, 1},
        {"seven-hole, 7th hole first chance at 60", 3, 7, 0, 50.0F, 1},
        {"five-hole, 3rd hole", 2, 3, 0, 0.0F, 0},
        {"five-hole, 4th hole", 4, 4, 0, 10.0F, 1},
        {"five-hole, 5th hole", 18, 5, 1, 10.0F, 2},
        {"shield, 3rd hole", 21, 3, 0, 0.0F, 0},
        {"shield, 4th hole", 21, 4, 0, 0.0F, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh SimState holding the current piece, its hole count after
        // the punch and its grade before.
        SimState s;
        s.dqzb = c.piece;
        s.kongshu(c.piece) = c.holesAfterPunch;
        s.dkyc(c.piece) = c.gradeBefore;
        ScriptedSource rng;
        rng.pushPercent(c.roll);
        dkchuyin(s, rng);
        EXPECT_EQ(s.dkyc(c.piece), c.gradeAfter);
        // One roll is consumed even when no chance is due, as on a seven-hole piece's 5th hole, so
        // scripted rolls stay in step.
        EXPECT_EQ(rng.left(), 0U) << "the roll is taken on every call";
    }
}

}  // namespace
}  // namespace furnace
