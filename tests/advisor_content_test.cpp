// What the advisor writes: the text before a profession is chosen, the
// figures a player reads, targets already reached left out, the clipped
// chance, the luck line and its chart, and the punching suggestion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "model/format.h"
#include "odds/goal.h"
#include "odds/process_odds.h"

namespace furnace::advisor {
namespace {

AdvisorInput pieceAt(int piece, int level, int streak, Panel panel) {
    AdvisorInput in;
    in.profession = professionOf(piece);
    in.piece = piece;
    in.level = level;
    in.streak = streak;
    in.panel = panel;
    return in;
}

// The first row with this text after the row `after`, or none.
const Row* rowOf(const AdvisorContent& c, const std::string& text, const std::string& after) {
    bool past = after.empty();
    for (const Row& r : c.rows) {
        if (!past) {
            past = r.text == after;
            continue;
        }
        if (r.text == text) return &r;
    }
    return nullptr;
}

// That row's figure, or nothing when there is no such row.
std::optional<std::string> figureOf(const AdvisorContent& c, const std::string& text,
                                    const std::string& after = "") {
    const Row* r = rowOf(c, text, after);
    return r ? std::optional(r->figure) : std::nullopt;
}

// That row's figures in its columns, joined by " | ".
std::optional<std::string> columnsOf(const AdvisorContent& c, const std::string& text,
                                     const std::string& after = "") {
    const Row* r = rowOf(c, text, after);
    if (!r) return std::nullopt;
    std::string joined;
    for (const std::string& col : r->columns) joined += (joined.empty() ? "" : " | ") + col;
    return joined;
}

bool hasRow(const AdvisorContent& c, Style s, const std::string& text) {
    return std::any_of(c.rows.begin(), c.rows.end(),
                       [&](const Row& r) { return r.style == s && r.text == text; });
}

TEST(AdvisorContent, BeforeAProfessionSaysWhatItWillShowAndThatF2HidesIt) {
    Advisor advisor;
    const AdvisorContent& c = advisor.update({});
    ASSERT_GE(c.rows.size(), 2u);
    EXPECT_EQ(c.rows.front().style, Style::Heading);
    EXPECT_EQ(c.rows.front().text, "赔率顾问");
    std::string all;
    for (const Row& r : c.rows) {
        EXPECT_TRUE(r.figure.empty());
        all += r.text;
    }
    for (const char* word : {"成功率", "+15", "打孔", "运气", "F2"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
    EXPECT_FALSE(c.chart);
    EXPECT_FALSE(c.suggestedBoosts);
    EXPECT_FALSE(c.figures.processing || c.figures.punching || c.figures.luck);
}

// The same figures as the odds table of the README, from a fresh piece.
TEST(AdvisorContent, FreshPieceReadsTheExactFigures) {
    Advisor advisor;
    const AdvisorContent& c = advisor.update(pieceAt(1, 0, 0, Panel::Processing));
    EXPECT_EQ(figureOf(c, "本次成功率"), "100%");
    EXPECT_EQ(figureOf(c, "本次花费"), "40 金币");
    // Mean, median and 90th percentile in columns; gold in 万 from 10 000.
    EXPECT_EQ(columnsOf(c, "到 +10"), "平均 | 中位数 | 九成以内");
    EXPECT_EQ(columnsOf(c, "次数", "到 +10"), "362.8 | 255 | 820");
    EXPECT_EQ(columnsOf(c, "金币", "到 +10"), "3.2 万 | 2.3 万 | 7.3 万");
    EXPECT_EQ(columnsOf(c, "万年玄石", "到 +10"), "1790 | 1255 | 4059");
    EXPECT_EQ(columnsOf(c, "次数", "到 +15"), "1037.6 | 855 | 2033");
    EXPECT_EQ(columnsOf(c, "金币", "到 +15"), "13.2 万 | 10.4 万 | 26.6 万");
    EXPECT_EQ(columnsOf(c, "万年玄石", "到 +15"), "9173 | 7090 | 18960");
    EXPECT_EQ(figureOf(c, "按你的价格已花费"), "0 金币");
    // The processing panel is open: nothing about punching.
    EXPECT_FALSE(hasRow(c, Style::Heading, "打孔"));
    EXPECT_FALSE(c.suggestedBoosts);
}

// What has been spent, at the player's prices and in coins as players write
// them: the first attempt's 40 coins are 40 金币 (the summary's thousands had
// read 0), large sums in 万 and 亿. The statistics window's own label and
// figure, at the game's weights, are not the advisor's.
TEST(AdvisorContent, TheTotalSpentIsAtThePlayersPricesInCoinsWanAndYi) {
    const struct {
        double gold, stones;
        std::int64_t stonePrice;
        const char* shown;
    } cases[] = {{0, 0, 200, "0 金币"},
                 {40, 0, 200, "40 金币"},
                 {3'671'403, 0, 200, "367.1 万金币"},
                 {123'456'789, 0, 200, "1.2 亿金币"},
                 {40, 1'000, 200, "20.0 万金币"},
                 {40, 1'000, 1, "1040 金币"}};
    for (const auto& c : cases) {
        Advisor advisor;
        AdvisorInput in = pieceAt(1, 0, 0, Panel::Processing);
        in.consumed.gold = c.gold;
        in.consumed.stones = c.stones;
        in.settings.prices.stone = c.stonePrice;
        const AdvisorContent& content = advisor.update(in);
        EXPECT_EQ(figureOf(content, "按你的价格已花费"), c.shown) << c.gold << " " << c.stonePrice;
        EXPECT_TRUE(std::none_of(content.rows.begin(), content.rows.end(),
                                 [](const Row& r) { return r.text == "总花费金币大约为"; }));
    }
}

TEST(AdvisorContent, TargetsAlreadyReachedAreLeftOut) {
    struct Case {
        int level;
        bool to10, to15, hidden;
    };
    const Case cases[] = {
        {9, true, true, true}, {10, false, true, true}, {14, false, true, true}, {15, false, false, false}};
    for (const Case& k : cases) {
        Advisor advisor;
        const AdvisorContent& c = advisor.update(pieceAt(17, k.level, 0, Panel::Processing));
        EXPECT_EQ(hasRow(c, Style::Subheading, "到 +10"), k.to10) << "+" << k.level;
        EXPECT_EQ(hasRow(c, Style::Subheading, "到 +15"), k.to15) << "+" << k.level;
        EXPECT_EQ(hasRow(c, Style::Subheading, "到 +15 途中加工隐藏属性达到"), k.hidden) << "+" << k.level;
        EXPECT_EQ(c.figures.processing->targets.size(), (k.to10 ? 1u : 0u) + (k.to15 ? 1u : 0u));
    }
}

TEST(AdvisorContent, ThisAttemptsChanceIsTheThresholdClipped) {
    struct Case {
        int level, streak;
        double chance;
        const char* shown;
    };
    const Case cases[] = {
        {0, 40, 1.0, "100%"},                          // threshold 140
        {3, 15, 1.0, "100%"},                          // exactly 100
        {12, 5, 0.45, "45.0%"}, {15, -25, 0.0, "0%"},  // exactly 0
        {15, -28, 0.0, "0%"},                          // threshold -3
    };
    for (const Case& k : cases) {
        Advisor advisor;
        const AdvisorContent& c = advisor.update(pieceAt(5, k.level, k.streak, Panel::Processing));
        EXPECT_DOUBLE_EQ(c.figures.processing->chance, k.chance) << k.level << " " << k.streak;
        EXPECT_EQ(figureOf(c, "本次成功率"), k.shown) << k.level << " " << k.streak;
    }
}

TEST(AdvisorContent, LuckSaysWhichWayAndByHowMuch) {
    // From +0 to +10 a player needs 255 attempts or fewer half the time.
    struct Case {
        std::int64_t attempts;
        bool lucky;
        const char* verdict;
        const char* gold;  // 90 coins an attempt, as the column writes it
    };
    const odds::Distribution d = odds::attemptsDistribution(odds::ProcessChain({0, 0}, 10));
    for (const Case k : {Case{100, true, "比 77.7% 的玩家运气好", "9000"},
                         Case{254, true, "比 50.1% 的玩家运气好", "2.3 万"},
                         Case{257, false, "比 49.7% 的玩家运气好", "2.3 万"},
                         Case{2000, false, "比 0.35% 的玩家运气好", "18.0 万"},
                         Case{20000, false, "比 <0.0001% 的玩家运气好", "180.0 万"}}) {
        AdvisorInput in = pieceAt(1, 10, -5, Panel::Processing);
        const auto gold = static_cast<double>(90 * k.attempts);
        in.luck = {true, 0, 0, 10, k.attempts, gold, k.attempts, gold};
        Advisor advisor;
        const AdvisorContent& c = advisor.update(in);
        const auto row = std::find_if(c.rows.begin(), c.rows.end(), [](const Row& r) {
            return r.style == Style::Figure && r.text.starts_with("比 ");
        });
        ASSERT_NE(row, c.rows.end());
        EXPECT_EQ(row->text, k.verdict) << k.attempts;
        EXPECT_EQ(row->colour, k.lucky ? kLuckyColour : kUnluckyColour);
        EXPECT_EQ(columnsOf(c, "从 +0 首次到 +10"), "次数 | 金币");
        EXPECT_EQ(columnsOf(c, "你", "从 +0 首次到 +10"), std::to_string(k.attempts) + " | " + k.gold);

        // The chart: the exact distribution in bars, the player marked on it.
        ASSERT_TRUE(c.chart);
        const LuckChart& chart = *c.chart;
        EXPECT_TRUE(hasRow(c, Style::Chart, ""));
        EXPECT_EQ(chart.mark, k.attempts);
        const std::int64_t span = chart.barWidth * static_cast<std::int64_t>(chart.bars.size());
        EXPECT_GT(span, std::max(k.attempts, d.percentile(0.99)));
        EXPECT_NEAR(std::accumulate(chart.bars.begin(), chart.bars.end(), 0.0), d.cdf(span - 1), 1e-12);
        EXPECT_NEAR(chart.bars[0], d.cdf(chart.barWidth - 1), 1e-15);
        EXPECT_EQ(chart.axis.back().value, span);
    }
}

TEST(AdvisorContent, NoLuckLineBeforeTheFirstLevelGained) {
    AdvisorInput in = pieceAt(1, 3, 5, Panel::Processing);
    in.luck = {true, 3, 0, 3, 7, 490, 0, 0};  // seven attempts, still at +3
    Advisor advisor;
    const AdvisorContent& c = advisor.update(in);
    EXPECT_FALSE(c.chart);
    EXPECT_FALSE(c.figures.luck);
    EXPECT_TRUE(hasRow(c, Style::Heading, "运气"));
    EXPECT_FALSE(std::any_of(c.rows.begin(), c.rows.end(), [](const Row& r) {
        return r.style == Style::Figure && r.text.starts_with("比 ");
    }));
}

TEST(AdvisorContent, PunchingSuggestsTheCheapestPlansCount) {
    // The cheapest plan of a seven-hole piece places 0, 0, 0, 1, 8, 26, 46.
    AdvisorInput in = pieceAt(3, 0, 0, Panel::Punching);
    in.holes = 4;
    in.boosts = 2;
    Advisor advisor;
    const AdvisorContent& c = advisor.update(in);
    EXPECT_EQ(c.suggestedBoosts, 8);
    EXPECT_EQ(columnsOf(c, "第 5 孔"), "星数 | 成功 | 本次爆掉");
    EXPECT_EQ(columnsOf(c, "现在", "第 5 孔")->substr(0, 5), "2 个");
    EXPECT_EQ(columnsOf(c, "建议", "第 5 孔")->substr(0, 5), "8 个");
    EXPECT_FALSE(hasRow(c, Style::Heading, "加工"));
    // The header says the same in large type; the strip is the header folded.
    EXPECT_EQ(c.header.title, "第 5 孔");
    EXPECT_EQ(c.strip, c.header.title + "：" + c.header.rate + " · " + c.header.risk);
    EXPECT_TRUE(c.header.loss.starts_with("爆掉损失约 "));

    // With the plan's items placed, the hole's line and the plan's read alike.
    in.boosts = 8;
    const AdvisorContent& placed = advisor.update(in);
    EXPECT_EQ(columnsOf(placed, "现在", "第 5 孔"), columnsOf(placed, "建议", "第 5 孔"));

    in.holes = 7;
    const AdvisorContent& full = advisor.update(in);
    EXPECT_FALSE(full.suggestedBoosts);
    EXPECT_TRUE(hasRow(full, Style::Note, "已打满 7 孔。"));
}

TEST(AdvisorContent, AutoRunShowsItsProgressAndTimeLeftAtItsPace) {
    AdvisorInput in = pieceAt(1, 12, -8, Panel::Processing);
    in.autoRunning = true;
    in.autoTarget = 15;
    in.autoAttempts = 40;
    in.autoIntervalMs = 375;
    Advisor advisor;
    const AdvisorContent& c = advisor.update(in);
    EXPECT_TRUE(hasRow(c, Style::Subheading, "自动加工（到 +15）"));
    EXPECT_EQ(c.strip, "自动加工到 +15：已加工 40 次，预计还要平均 666.6 次");
    EXPECT_EQ(figureOf(c, "本轮已加工"), "40 次");
    EXPECT_EQ(figureOf(c, "预计还要"), "平均 666.6 次 · 九成以内 1539 次");
    // 0.375 s per attempt: minutes under an hour (666.6 x 0.375 / 60 = 4.17).
    EXPECT_EQ(figureOf(c, "预计用时"), "平均 4.2 分钟 · 九成以内 9.6 分钟");

    in.autoIntervalMs = 0;  // the run goes to its end at once
    EXPECT_FALSE(figureOf(advisor.update(in), "预计用时"));
}

TEST(AdvisorContent, AStateSeenBeforeGivesWhatItGaveThen) {
    AdvisorInput a = pieceAt(2, 6, 11, Panel::None);
    a.holes = 2;
    AdvisorInput b = pieceAt(2, 7, -5, Panel::None);
    b.holes = 3;
    b.boosts = 11;
    Advisor advisor, fresh;
    const std::vector<Row> first = advisor.update(a).rows;
    advisor.update(b);
    EXPECT_EQ(advisor.update(a).rows, first);
    EXPECT_EQ(fresh.update(b).rows, advisor.update(b).rows);
}

// Where the bounds cannot be brought within 0.005 point (a boost item at 500
// 万 puts the punching costs too far apart for a fine enough grid), the
// chance says how far it may be off, and so does the chart, once.
TEST(AdvisorGoal, AChanceKnownLessExactlySaysHowFarItMayBeOff) {
    Advisor advisor;
    AdvisorInput in = pieceAt(1, 0, 0, Panel::Processing);
    in.settings.prices.boost = 5'000'000;
    in.settings.budget = 50'000'000;
    while (advisor.update(in).working) advisor.work(64);
    const AdvisorContent& c = advisor.update(in);
    const std::string chance = figureOf(c, "预算内达到目标的机会").value_or("");
    EXPECT_NE(chance.find("% ± 0.0"), std::string::npos) << chance;
    EXPECT_TRUE(std::any_of(c.rows.begin(), c.rows.end(),
                            [](const Row& r) { return r.text.starts_with("图中的机会最多可能差 ± "); }));
}

// The goal and budget for a fresh staff: the steppers, the rows held while
// the figures are worked out, then the figures, the chart and which order
// is cheaper by the two exact costs' difference.
TEST(AdvisorGoal, AFreshPieceGetsItsBudgetFiguresAndTheCheaperOrder) {
    Advisor advisor;
    AdvisorInput in = pieceAt(1, 0, 0, Panel::Processing);
    const AdvisorContent& waiting = advisor.update(in);
    EXPECT_EQ(figureOf(waiting, "目标等级"), "+10");
    EXPECT_EQ(figureOf(waiting, "目标孔数"), "全部 7 孔");
    EXPECT_EQ(figureOf(waiting, "预算"), "500 万金币");
    EXPECT_EQ(figureOf(waiting, "预算内达到目标的机会"), "计算中…");
    EXPECT_TRUE(waiting.working && advisor.working());
    const std::size_t rowsWaiting = waiting.rows.size();
    while (!advisor.work(64)) {
    }
    const AdvisorContent& c = advisor.update(in);
    EXPECT_FALSE(c.working);
    EXPECT_EQ(c.rows.size(), rowsWaiting) << "nothing moves when the figures come";
    const std::string chance = figureOf(c, "预算内达到目标的机会").value_or("");
    EXPECT_TRUE(chance.ends_with("%") && chance.find('.') != std::string::npos) << chance;
    ASSERT_TRUE(c.budgetChart);
    EXPECT_GE(c.budgetChart->points.size(), 2U);
    EXPECT_EQ(c.budgetChart->mark, 5'000'000);
    const odds::PieceOdds piece({Family::SevenHole, 0, {0, 0}}, {}, {});
    const double saving =
        piece.expectedCost(odds::Order::ProcessFirst) - piece.expectedCost(odds::Order::PunchFirst);
    ASSERT_GT(saving, 0) << "punching first is cheaper for a fresh piece";
    EXPECT_TRUE(hasRow(c, Style::Figure, "先打孔后加工可省约 " + formatChineseGold(saving * 1000)));

    // A budget far past where that distribution was stepped: its chance is
    // worked out as exactly as any (to 0.01 point), if need be again.
    in.settings.budget = odds::kMostBudget;
    while (advisor.update(in).working) advisor.work(64);
    const auto& far = advisor.update(in).figures.budget;
    ASSERT_TRUE(far && far->figures);
    EXPECT_LE(far->figures->withinBudget.error(), 0.00005);
    EXPECT_EQ(figureOf(advisor.update(in), "预算内达到目标的机会"), ">99.99%");
    in.settings.budget = 5'000'000;

    // A piece that has the goal already.
    in.level = 10;
    in.holes = 7;
    EXPECT_TRUE(hasRow(advisor.update(in), Style::Figure, "这件装备已达到目标"));
    // A folded section is its heading alone, and costs no work.
    Advisor folded;
    in.level = in.holes = 0;
    in.settings.folded |= 1U << static_cast<unsigned>(Section::Goal);
    const AdvisorContent& f = folded.update(in);
    EXPECT_TRUE(hasRow(f, Style::Heading, "目标与预算"));
    EXPECT_FALSE(figureOf(f, "目标等级"));
    EXPECT_FALSE(folded.working());
}

// A fresh 术士 who follows the cheapest plans loses all four pieces with
// 0.9063422² × 0.8814062 × 0.8814076; the capped plans keep it under 10 %
// and 1 %.
TEST(AdvisorGoal, TheGameOverChanceFollowsThePlanChosen) {
    AdvisorInput in = pieceAt(1, 0, 0, Panel::Punching);
    in.spares = {{Family::SevenHole, 0}, {Family::Helmet, 0}, {Family::ShoeShield, 0}};
    const struct {
        PlanChoice plan;
        double atMost;
    } cases[] = {{PlanChoice::Cheapest, 0.6383}, {PlanChoice::AtMost10, 0.10}, {PlanChoice::AtMost1, 0.01}};
    std::int64_t fewest = -1;
    for (const auto& k : cases) {
        in.settings.plan = k.plan;
        Advisor advisor;
        const AdvisorContent& c = advisor.update(in);
        ASSERT_TRUE(c.figures.punching);
        const double gameOver = c.figures.punching->gameOver;
        EXPECT_LE(gameOver, k.atMost);
        EXPECT_EQ(figureOf(c, "游戏结束的机会"), percentText(gameOver));
        if (k.plan == PlanChoice::Cheapest)
            EXPECT_NEAR(gameOver, 0.9063422 * 0.9063422 * 0.8814062 * 0.8814076, 1e-4);
        // A safer plan places more on the way.
        std::int64_t items = 0;
        for (const std::int64_t n : c.figures.punching->plan) items += n;
        EXPECT_GT(items, fewest);
        fewest = items;
    }
}

// The price view: a stepper for each price, the material's own names, and
// a way back to the built-in prices once one was changed.
TEST(AdvisorPrices, EachPriceHasAStepperAndTheBuiltInOnesAreOneTapAway) {
    AdvisorInput in;
    in.settings.folded = 0;
    Advisor advisor;
    const AdvisorContent& c = advisor.update(in);
    EXPECT_EQ(figureOf(c, "万年玄石"), "200 金币");
    EXPECT_EQ(figureOf(c, "三级幻想之星"), "1.4 万金币");
    EXPECT_EQ(figureOf(c, "寒铁、火铜"), "400 金币");
    EXPECT_EQ(figureOf(c, "开天神石"), "4000 金币");
    EXPECT_EQ(
        std::count_if(c.rows.begin(), c.rows.end(), [](const Row& r) { return r.style == Style::Stepper; }),
        odds::kPriceCount);
    EXPECT_FALSE(hasRow(c, Style::Choices, ""));
    in.settings.prices.boost = 9'000;
    const AdvisorContent& changed = advisor.update(in);
    EXPECT_EQ(figureOf(changed, "三级幻想之星"), "9000 金币");
    const auto back = std::find_if(changed.rows.begin(), changed.rows.end(), [](const Row& r) {
        return r.style == Style::Choices && r.choices.size() == 1 && r.choices[0].label == "恢复默认价格";
    });
    EXPECT_NE(back, changed.rows.end());
}

TEST(ProcessingHistory, KeepsWhatItTookToFirstReachTheBestLevel) {
    struct Attempt {
        int before, streak, after, gold;
    };
    // +0 -> +1 -> +2, a failure that keeps +2, +2 -> +3, then a success
    // and a failure that only come back to +3.
    const Attempt attempts[] = {{0, 7, 1, 40},  {1, -5, 2, 50}, {2, -8, 2, 60}, {2, 5, 3, 60},
                                {3, -5, 4, 70}, {4, -8, 3, 80}, {3, 5, 4, 70}};
    ProcessingHistory r;
    for (const Attempt& a : attempts) r.record(a.before, a.streak, a.after, a.gold);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.startLevel, 0);
    EXPECT_EQ(r.startStreak, 7);
    EXPECT_EQ(r.bestLevel, 4);
    EXPECT_EQ(r.attemptsToBest, 5);
    EXPECT_EQ(r.goldToBest, 280);
    EXPECT_EQ(r.attempts, 7);
    EXPECT_EQ(r.gold, 430);
}

}  // namespace
}  // namespace furnace::advisor
