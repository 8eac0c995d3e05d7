// Sums as players read them: Chinese in 万 and 亿, English in groups of three.
#include "model/format.h"

#include <gtest/gtest.h>

namespace furnace {
namespace {

TEST(ChineseGold, PlainCoinsThenWanThenYiAtTheirEdges) {
    const struct {
        double gold;
        const char* shown;
    } cases[] = {
        {0, "0 金币"},
        {40, "40 金币"},
        {9999.4, "9999 金币"},
        {9999.5, "1.0 万金币"},  // rounds to 10 000 coins: the first figure in 万
        {12'345, "1.2 万金币"},
        {3'671'403, "367.1 万金币"},
        {9'999'499, "999.9 万金币"},
        {9'999'600, "1000 万金币"},  // 999.96 万 rounds to 1000.0: no decimal from 1000 on
        {50'000'000, "5000 万金币"},
        {99'994'999, "9999 万金币"},
        {99'999'600, "1.0 亿金币"},  // 9 999.96 万 would read 10000 万
        {130'000'000, "1.3 亿金币"},
        {123'456'789'012, "1235 亿金币"},
        {-36'714, "-3.7 万金币"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatChineseGold(c.gold), c.shown) << c.gold;
}

TEST(GroupedNumber, CommaEveryThreeDigits) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {3'671'402.6, "3,671,403"},
        {-1234.4, "-1,234"},
        {-0.4, "0"},
        {999'999.5, "1,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGrouped(c.value), c.shown) << c.value;
}

}  // namespace
}  // namespace furnace
