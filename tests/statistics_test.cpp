/*
 * Checks summaryText against a reference text built by expectedSummary. That text is a header, ten
 * label-and-value lines joined by CRLF, and a final total line with no break after it. The cases
 * cover an all-zero start and a worked example driven through processAttempt and punchAttempt with
 * a ScriptedSource. They also cover rounding of the gold line and total, and counters too large
 * for 16 bits.
 */
#include "model/statistics.h"

#include <gtest/gtest.h>

#include "model/processing.h"
#include "model/punching.h"

namespace furnace {
namespace {

// tiers[0] to tiers[6] fill the seven material lines in order, so a caller's array must hold
// exactly seven strings.
std::string expectedSummary(const char* gold, const char* stones, const char* boosts,
                            const char* const tiers[7], const char* total) {
    std::string t = "消耗统计：(单击此窗口继续)\r\n";
    // Appended piece by piece: GCC 12 misreads a chain of + on temporaries (-Warray-bounds).
    const auto line = [&t](const char* label, const char* value, const char* end = "\r\n") {
        t += label;
        t += value;
        t += end;
    };
    line("金币（手工费）      ", gold);
    line("万年玄石            ", stones);
    line("三级幻想之星        ", boosts);
    line("寒铁、火铜          ", tiers[0]);
    line("秘银、精髓矿石      ", tiers[1]);
    line("混沌水晶、流光白金  ", tiers[2]);
    line("帝王星沙、太阴魂石  ", tiers[3]);
    line("太阳魂石、天魂石    ", tiers[4]);
    line("开天仙石            ", tiers[5]);
    line("开天神石            ", tiers[6]);
    // The empty end string leaves the total as the last characters of the text, which the rounding
    // test relies on when it reads after the last CRLF.
    line("总花费金币大约为    ", total, "");
    return t;
}

TEST(Summary, AtTheStartEveryLineIsZero) {
    const char* const zeros[7] = {"0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(summaryText(SimState{}), expectedSummary("0", "0", "0", zeros, "0"));
}

TEST(Summary, WorkedExampleByteForByte) {
    // One processing attempt from level 0, then three punches on hole 1 of a
    // seven-hole piece without boost items.
    SimState s;
    s.dqzb = 1;
    ScriptedSource rng;
    rng.pushPercent(0.0F);
    processAttempt(s, rng);
    // jgdj(1) is set back to 0 before recomputeCgl, so the punches start from the same level
    // whatever the processing attempt did.
    s.jgdj(1) = 0;
    recomputeCgl(s, 1, 1, 0);
    for (int i = 0; i < 3; ++i) {
        // Clearing kongshu(1) before each attempt keeps all three punches on hole 1; together they
        // put 30 into the first tier line.
        s.kongshu(1) = 0;
        rng.push(0.0F);
        rng.pushPercent(99.0F);
        punchAttempt(s, rng, {0, 1, 1});
    }
    EXPECT_EQ(s.jbzs, 43);
    EXPECT_EQ(materialWeight(s), 120);
    // The total line shows 12 because 12.043 is printed as a whole number.
    EXPECT_DOUBLE_EQ(estimatedCost(120, 43, 0, 0), 12.043);
    const char* const tiers[7] = {"30", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(summaryText(s), expectedSummary("0", "0", "0", tiers, "12"));
}

TEST(Summary, RoundingOfTheGoldLineAndTheTotal) {
    // The gold column drops the fraction, so 999 shows "0", while the total rounds half to even,
    // so 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
    const struct {
        double jbzs;
        double wnzs;
        std::int64_t clsl7;
        const char* gold;
        std::int64_t total;
    } cases[] = {
        {500, 0, 0, "0", 0},       // 0.5 to even
        {1500, 0, 0, "1", 2},      // 1.5 to even
        {2500, 0, 0, "2", 2},      // 2.5 to even
        {999, 0, 0, "0", 1},       // gold line floors, the total still counts 0.999
        {1000, 0, 100, "1", 401},  // ten punches on hole 7: 100 units at 4.0 and 1 for the gold
        {0, 7.5, 0, "0", 2},       // 1.5 to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jbzs);
        SimState s;
        s.jbzs = c.jbzs;
        s.wnzs = c.wnzs;
        s.clsl(7) = c.clsl7;
        const std::string text = summaryText(s);
        EXPECT_NE(text.find(std::string("金币（手工费）      ") + c.gold + "\r\n"), std::string::npos);
        // The total is taken as everything after the final CRLF, which works only because the
        // total line ends without one.
        EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), "总花费金币大约为    " + std::to_string(c.total));
        EXPECT_EQ(text.substr(text.size() - 2).find('\n'), std::string::npos)
            << "no break after the last line";
    }
}

TEST(Summary, CountersPastSixteenBitsStayExact) {
    SimState s;
    s.dqzb = 3;
    s.kongshu(3) = 6;
    ScriptedSource rng;
    // With {10, 100, 7}, each of the 4000 attempts adds 10 to clsl(7) and 10 to sxzs, pushing both
    // past 65535. The expected weights are then 40 per tier-7 unit (1,600,000) and 14 per boost
    // item (560,000).
    constexpr int kAttempts = 4000;  // 40000 units of tier 7 and 40000 x 10 boost items
    recomputeCgl(s, 3, 7, 10);
    for (int i = 0; i < kAttempts; ++i) {
        rng.push(0.99999F);
        rng.pushPercent(99.0F);
        punchAttempt(s, rng, {10, 100, 7});
    }
    EXPECT_EQ(s.clsl(7), 40000);
    EXPECT_EQ(s.sxzs, 40000);
    EXPECT_EQ(materialWeight(s), 1'600'000);
    EXPECT_EQ(boostWeight(s), 560'000);
    const std::string text = summaryText(s);
    EXPECT_NE(text.find("三级幻想之星        40000\r\n"), std::string::npos);
    EXPECT_NE(text.find("开天神石            40000\r\n"), std::string::npos);
    // 160000 + 400 + 560000
    EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), "总花费金币大约为    720400");
}

}  // namespace
}  // namespace furnace
