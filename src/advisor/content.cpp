/*
 * Turns the player's input and the figures the advisor worked out into the rows a front end draws:
 * headings, label-and-figure lines, column tables, steppers, choice rows and places for charts,
 * plus a header and a one-line strip. compose picks one of three layouts: an introduction with the
 * prices when no profession is chosen, the game-over text, or the sections Now, Goal, Processing,
 * Punching, Luck and Prices in that order. A Writer gathers the rows. Each section opens with a
 * heading that can fold it, and a folded section writes only that heading. The odds engine's gold
 * estimates come in thousands and are multiplied by 1000 before they are formatted, and chart data
 * and the working flag are set on the content beside the rows that place them.
 */
#include "advisor/content.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/catalogue.h"
#include "model/format.h"
#include "odds/percent.h"

namespace furnace::advisor {
namespace {

std::string whole(std::int64_t v) { return std::to_string(v); }
std::string wholeOf(double v) { return odds::fixedText(v, 0); }
std::string tenths(double v) { return odds::fixedText(v, 1); }

// Only positive values get a plus sign: 5 gives "+5%", -8 gives "-8%", 0 gives "0%".
std::string signedPoints(int v) { return (v > 0 ? "+" : "") + std::to_string(v) + "%"; }

// A grade of 0 or below shows as 无.
std::string gradeText(int g) { return g > 0 ? std::to_string(g) + " 级" : "无"; }

// Gold in a column whose head says 金币: "367.1 万", "9999".
std::string coins(double gold) {
    // Cuts as many bytes as 金币 takes off the end and then any trailing spaces, so it relies on the
    // formatted text ending with that word.
    std::string s = formatChineseGold(gold);
    s.resize(s.size() - std::string_view("金币").size());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The advisor's estimates are in thousands of gold, as the summary's.
std::string goldOfThousands(double thousands) { return "约 " + formatChineseGold(thousands * 1000); }

// A budget a stepper shows: always round, so without a point (500 万金币, 1 亿金币).
std::string budgetText(std::int64_t gold) {
    std::string s = formatChineseGold(static_cast<double>(gold));
    // Only the first ".0 " loses its two characters ".0", so a text such as 500.0 万金币 becomes 500
    // 万金币.
    if (const auto point = s.find(".0 "); point != std::string::npos) s.erase(point, 2);
    return s;
}

std::string duration(double seconds) {
    // Under a minute rounds up to whole seconds (12.3 s gives 13 秒), under an hour gives minutes
    // in tenths (90 s gives 1.5 分钟), and anything longer gives hours in tenths.
    if (seconds < 60) return wholeOf(std::ceil(seconds)) + " 秒";
    if (seconds < 3600) return tenths(seconds / 60) + " 分钟";
    return tenths(seconds / 3600) + " 小时";
}

// Returns three columns in the order mean, median and 90th percentile, which matches the
// subheading writeProcessing puts above them; gold goes through coins, and other quantities are
// whole numbers with the mean optionally in tenths.
std::vector<std::string> spread(const Spread& s, bool meanInTenths, bool gold) {
    if (gold) return {coins(s.mean), coins(static_cast<double>(s.median)), coins(static_cast<double>(s.p90))};
    return {meanInTenths ? tenths(s.mean) : wholeOf(s.mean), whole(s.median), whole(s.p90)};
}

// Collects rows in the order they are written. It holds the settings by reference, so it must not
// outlive them.
class Writer {
public:
    explicit Writer(const AdvisorSettings& settings) : settings_(settings) {}

    // A section's title; false when the section is folded and its body left out.
    bool section(Section s, std::string text) {
        // The heading carries the fold toggle as its raise action, one action per section counted
        // from FoldFirst. It is written even when the section is folded, so the player can unfold
        // it.
        const bool folded = settings_.isFolded(s);
        Row r;
        r.style = Style::Heading;
        r.colour = kHeadingColour;
        r.text = std::move(text);
        r.raise = advisorAction(AdvisorAction::FoldFirst, static_cast<int>(s));
        r.canRaise = true;
        r.folded = folded;
        rows.push_back(std::move(r));
        return !folded;
    }
    void heading(std::string text) { add(Style::Heading, kHeadingColour, std::move(text), ""); }
    void subheading(std::string text, std::vector<std::string> columns) {
        add(Style::Subheading, kNoteColour, std::move(text), "");
        // The columns go on the row add just pushed, so they must be set after add.
        rows.back().columns = std::move(columns);
    }
    void columns(std::string text, std::vector<std::string> columns) {
        add(Style::Columns, kTextColour, std::move(text), "");
        rows.back().columns = std::move(columns);
    }
    void line(std::string text, std::string figure) {
        add(Style::Normal, kTextColour, std::move(text), std::move(figure));
    }
    void text(std::string text) { add(Style::Normal, kTextColour, std::move(text), ""); }
    void note(std::string text) { add(Style::Note, kNoteColour, std::move(text), ""); }
    void finding(std::string text, Rgb colour) { add(Style::Figure, colour, std::move(text), ""); }
    // An empty row that only reserves the place where a chart is drawn; the chart's data is set on
    // AdvisorContent separately.
    void place(Style s) { add(s, kTextColour, "", ""); }
    void stepper(std::string text, std::string figure, AdvisorAction lower, bool canLower,
                 AdvisorAction raise, bool canRaise) {
        // Lower and raise are the actions sent back when a button is pressed; the two can flags
        // turn off a button that sits at its bound.
        add(Style::Stepper, kTextColour, std::move(text), std::move(figure));
        Row& r = rows.back();
        r.lower = lower;
        r.raise = raise;
        r.canLower = canLower;
        r.canRaise = canRaise;
    }
    void choices(std::vector<Choice> choices) {
        add(Style::Choices, kTextColour, "", "");
        rows.back().choices = std::move(choices);
    }

    std::vector<Row> rows;

private:
    void add(Style s, Rgb c, std::string text, std::string figure) {
        Row r;
        r.style = s;
        r.colour = c;
        r.text = std::move(text);
        r.figure = std::move(figure);
        rows.push_back(std::move(r));
    }
    const AdvisorSettings& settings_;
};

void writeAuto(Writer& w, const AdvisorInput& in, const TargetFigures& t) {
    w.subheading("自动加工（到 +" + std::to_string(t.target) + "）", {});
    w.line("本轮已加工", whole(in.autoAttempts) + " 次");
    w.line("预计还要", "平均 " + tenths(t.attempts.mean) + " 次 · 九成以内 " + whole(t.attempts.p90) + " 次");
    // The time is shown only when an interval is known: 40 attempts on average at 94 ms each give
    // 3.76 s, shown as 4 秒.
    if (in.autoIntervalMs > 0) {
        const double each = in.autoIntervalMs / 1000.0;
        w.line("预计用时", "平均 " + duration(t.attempts.mean * each) + " · 九成以内 " +
                               duration(static_cast<double>(t.attempts.p90) * each));
    }
}

// The whole game's spending at the player's prices, under a label of its
// own: the statistics window's 总花费金币大约为 is the game's, at its weights.
void writeSpent(Writer& w, const AdvisorInput& in) {
    // The summary counts by the thousand; the advisor writes coins.
    w.line("按你的价格已花费", formatChineseGold(1000 * odds::estimateAt(in.settings.prices, in.consumed)));
}

void writeNow(Writer& w, const AdvisorInput& in, const TargetFigures* autoTarget) {
    if (!w.section(Section::Now, "本次")) return;
    if (in.piece == 0) {
        w.text("请在装备列表中选一件装备。");
    } else {
        w.line("装备", std::string(pieceName(in.piece)) + " +" + std::to_string(in.level));
        w.line("已打孔", std::to_string(in.holes) + "/" + std::to_string(holeLimit(in.piece)));
        w.line("加工隐藏属性", gradeText(in.processingGrade));
        w.line("打孔隐藏属性", gradeText(in.punchingGrade));
        w.line("成功率修正", signedPoints(in.streak));
        if (autoTarget) writeAuto(w, in, *autoTarget);
    }
    // Written whether or not a piece is chosen, as long as the section is unfolded.
    writeSpent(w, in);
}

std::string holesText(const odds::Goal& g, int piece) {
    const int limit = holeLimit(piece);
    // A goal at or past the piece's limit reads as all its holes: a goal of 9 against a limit of 7
    // gives 全部 7 孔.
    if (g.holes >= limit) return "全部 " + std::to_string(limit) + " 孔";
    return std::to_string(g.holes) + " 孔";
}

BudgetChart budgetChartOf(const odds::BudgetFigures& f, std::int64_t budget) {
    BudgetChart c;
    c.points = f.chart;
    c.mark = budget;
    if (!c.points.empty()) {
        // The chart's budgets are round: no point on the axis.
        const auto round = [](std::int64_t gold) {
            std::string s = budgetText(gold);
            s.resize(s.size() - std::string_view("金币").size());
            return s;
        };
        // The axis is labelled at 0, at the middle point (index 10 of 20) and at the last point,
        // each without 金币.
        c.axis = {"0", round(c.points[c.points.size() / 2].budget), round(c.points.back().budget)};
    }
    return c;
}

void writeGoal(Writer& w, const AdvisorInput& in, const Figures& f, AdvisorContent& c) {
    if (!w.section(Section::Goal, "目标与预算")) return;
    const AdvisorSettings& s = in.settings;
    const odds::Goal& g = s.goal;
    // Each button is enabled only inside its bounds: the level runs from 0 to kProcessingCap, and
    // the budget runs between kLeastBudget and kMostBudget.
    w.stepper("目标等级", "+" + std::to_string(g.level), AdvisorAction::GoalLevelLower, g.level > 0,
              AdvisorAction::GoalLevelRaise, g.level < kProcessingCap);
    const int limit = in.piece != 0 ? holeLimit(in.piece) : kMostHoles;
    // With no piece, the limit falls back to kMostHoles and the holes are shown as a bare count.
    // Lowering is offered only while the count, capped at the limit, is above 0.
    w.stepper("目标孔数", in.piece != 0 ? holesText(g, in.piece) : std::to_string(g.holes) + " 孔",
              AdvisorAction::GoalHolesLower, std::min(g.holes, limit) > 0, AdvisorAction::GoalHolesRaise,
              g.holes < limit);
    w.stepper("预算", budgetText(s.budget), AdvisorAction::BudgetLower, s.budget > odds::kLeastBudget,
              AdvisorAction::BudgetRaise, s.budget < odds::kMostBudget);
    // With no goal figures, in.autoRunning chooses which note says when they will appear.
    if (!f.goal) {
        w.note(in.autoRunning ? "自动加工停下后，这里算出在预算内达到目标的机会。"
                              : "选一件装备后，这里算出在预算内达到目标的机会。");
        return;
    }
    // A reached goal ends the section here, with neither budget figures nor the saving of one
    // order over the other.
    if (f.goal->reached) {
        w.finding("这件装备已达到目标", kLuckyColour);
        return;
    }
    if (f.budget) {
        switch (f.budget->state) {
            case Figures::Budget::State::Working:
                // The rows the figures will fill, so that nothing below moves
                // under the player's finger when they come.
                w.line("预算内达到目标的机会", "计算中…");
                for (const char* label : {"五成把握需要的预算", "九成把握需要的预算", "平均花费"})
                    w.line(label, "…");
                w.place(Style::BudgetChart);
                // An empty chart stands in its place, and c.working marks the content as waiting
                // for Advisor::work to finish; the next update then shows the figures.
                c.budgetChart = BudgetChart{};
                c.working = true;
                break;
            case Figures::Budget::State::TooLong:
                w.note("这组价格彼此相差太悬殊，预算的机会算不过来；把价格调得接近些再看。");
                break;
            case Figures::Budget::State::Ready: {
                const odds::BudgetFigures& b = *f.budget->figures;
                w.line("预算内达到目标的机会", odds::chanceText(b.withinBudget));
                w.line("五成把握需要的预算", formatChineseGold(static_cast<double>(b.for50)));
                w.line("九成把握需要的预算", formatChineseGold(static_cast<double>(b.for90)));
                w.line("平均花费", "约 " + formatChineseGold(b.expectedGold));
                // A chart needs at least two points; its mark is the player's own budget.
                if (b.chart.size() >= 2) {
                    w.place(Style::BudgetChart);
                    c.budgetChart = budgetChartOf(b, s.budget);
                    // Bars cannot show how far each may be off: the widest, said once.
                    double widest = 0;
                    for (const odds::BudgetPoint& p : b.chart) widest = std::max(widest, p.chance.error());
                    // The note gives the widest error in percentage points to three decimals:
                    // 0.00012 shows as ± 0.012.
                    if (widest > odds::kPromisedError)
                        w.note("图中的机会最多可能差 ± " + odds::fixedText(100 * widest, 3) + " 个百分点。");
                }
                break;
            }
        }
    }
    // Both still to do: which first, and what it saves.
    if (f.goal->saving * 1000 >= 0.5) {
        // The saving is in thousands of gold and shows only when it is worth at least half a coin,
        // so 0.0004 (0.4 coins) is left out. It is written whatever state the budget is in.
        w.finding(
            (f.goal->cheaper == odds::Order::PunchFirst ? "先打孔后加工可省约 " : "先加工后打孔可省约 ") +
                formatChineseGold(f.goal->saving * 1000),
            kLuckyColour);
    }
}

void writeProcessing(Writer& w, const AdvisorInput& in, const ProcessingFigures& f) {
    if (!w.section(Section::Processing, "加工")) return;
    w.line("本次成功率", percentText(f.chance));
    // The stones appear only when this attempt uses some.
    w.line("本次花费", std::to_string(f.gold) + " 金币" +
                           (f.stones > 0 ? " · " + std::to_string(f.stones) + " 万年玄石" : ""));
    for (const TargetFigures& t : f.targets) {
        w.subheading("到 +" + std::to_string(t.target), {"平均", "中位数", "九成以内"});
        // Attempts show the mean in tenths, gold goes through coins, and stones are whole numbers.
        w.columns("次数", spread(t.attempts, true, false));
        w.columns("金币", spread(t.gold, false, true));
        w.columns("万年玄石", spread(t.stones, false, false));
    }
    // Without hidden-grade chances, the note replaces them.
    if (!f.hidden) {
        w.note("已到 +15：再加工只为隐藏属性，失败会降到 +12。");
        return;
    }
    if (in.processingGrade >= kMaxProcessingGrade) return;
    w.subheading("到 +15 途中加工隐藏属性达到", {});
    // Only the grades above the current one are listed, up to kMaxProcessingGrade. The chances are
    // indexed by the grade itself, so grade 3 reads element 3.
    for (int g = in.processingGrade + 1; g <= kMaxProcessingGrade; ++g) {
        w.line(std::to_string(g) + " 级", percentText((*f.hidden)[static_cast<std::size_t>(g)]));
    }
}

std::vector<std::string> holeColumns(std::int64_t boosts, const odds::HoleOdds& h) {
    // Success goes through formatPercentNumber with a "%" appended, while the destruction chance
    // goes through percentText.
    return {whole(boosts) + " 个", formatPercentNumber(h.success) + "%", percentText(h.destroy)};
}

void writePunching(Writer& w, const AdvisorInput& in, const PunchingFigures& p) {
    if (!w.section(Section::Punching, "打孔")) return;
    // A hole of 0 stands for a piece with every hole punched, so only a note is written.
    if (p.hole == 0) {
        w.note("已打满 " + std::to_string(holeLimit(in.piece)) + " 孔。");
        return;
    }
    w.subheading("第 " + std::to_string(p.hole) + " 孔", {"星数", "成功", "本次爆掉"});
    w.columns("现在", holeColumns(in.boosts, p.now));
    // The suggested row pairs the plan's boost count with that plan's odds for this hole.
    w.columns("建议", holeColumns(p.suggested, p.planned));
    const PlanChoice plan = in.settings.plan;
    // The choice marked as chosen is the plan currently in the settings.
    w.choices({{"最省", AdvisorAction::PlanCheapest, plan == PlanChoice::Cheapest},
               {"结束≤10%", AdvisorAction::PlanAtMost10, plan == PlanChoice::AtMost10},
               {"结束≤1%", AdvisorAction::PlanAtMost1, plan == PlanChoice::AtMost1}});
    w.line("按此方案打满本件", percentText(p.completion));
    // finishCost is in thousands and goldOfThousands scales it; destructionCost is multiplied by
    // 1000 on the next line.
    w.line("打满本件预计花费", goldOfThousands(p.finishCost));
    w.line("爆掉损失约", formatChineseGold(p.destructionCost * 1000));
    w.line("游戏结束的机会", percentText(p.gameOver));
    w.note(
        "游戏结束：这件和还剩的装备全在打到目标孔数前爆掉。爆掉的装备换一件新的打孔，再加工回现在的等级；花费"
        "按“价格”一节的价格估算。");
}

LuckChart chartOf(const ProcessingHistory& r, const LuckFigures& l) {
    LuckChart c;
    c.barWidth = l.barWidth;
    c.bars = l.bars;
    c.mark = r.attemptsToBest;
    c.markLabel = "你";
    // span is barWidth times the number of bars: a width of 5 and 40 bars give 200, labelled 0,
    // 100 and 200 次. The middle of an odd span rounds down.
    const std::int64_t span = c.barWidth * static_cast<std::int64_t>(c.bars.size());
    c.axis = {{0, "0"}, {span / 2, whole(span / 2)}, {span, whole(span) + " 次"}};
    return c;
}

void writeLuck(Writer& w, const AdvisorInput& in, const std::optional<LuckFigures>& l, AdvisorContent& c) {
    if (!w.section(Section::Luck, "运气")) return;
    // Without luck figures, only a note is written in place of the comparison.
    if (!l) {
        w.note("这件装备加工升级后，这里把你的运气和所有玩家比一比。");
        return;
    }
    const ProcessingHistory& r = in.luck;
    w.subheading("从 +" + std::to_string(r.startLevel) + " 首次到 +" + std::to_string(r.bestLevel),
                 {"次数", "金币"});
    w.columns("你", {whole(r.attemptsToBest), coins(r.goldToBest)});
    if (l->everyoneAlike) {
        w.finding("每位玩家都一样", kTextColour);
    } else {
        // Beating half or more of the players takes the lucky colour; beating fewer takes the
        // unlucky one.
        w.finding("比 " + percentText(l->luckierThan) + " 的玩家运气好",
                  l->luckierThan >= 0.5 ? kLuckyColour : kUnluckyColour);
    }
    w.place(Style::Chart);
    c.chart = chartOf(r, *l);
}

std::string priceLabel(int index) {
    if (index == 0) return "万年玄石";
    if (index == 1) return "三级幻想之星";
    // From index 2 onwards the label is tierMaterials(index - 1), so index 2 reads tier 1.
    return std::string(tierMaterials(index - 1));
}

void writePrices(Writer& w, const AdvisorInput& in) {
    if (!w.section(Section::Prices, "价格")) return;
    w.note(
        "你的市场上每样东西值多少金币（材料按一份算）。顾问的花费、方案和预算都按这些价格；统计窗口仍是游戏自"
        "己的估算。");
    const odds::Prices& p = in.settings.prices;
    for (int i = 0; i < odds::kPriceCount; ++i) {
        const std::int64_t price = odds::priceAt(p, i);
        // Each price steps between 1 and kMostPrice, and a button at either end is turned off.
        w.stepper(priceLabel(i), formatChineseGold(static_cast<double>(price)),
                  advisorAction(AdvisorAction::PriceLowerFirst, i), price > 1,
                  advisorAction(AdvisorAction::PriceRaiseFirst, i), price < odds::kMostPrice);
    }
    // The reset choice appears only when the prices differ from the defaults.
    if (!(p == odds::Prices{})) w.choices({{"恢复默认价格", AdvisorAction::PricesDefault, false}});
}

// The header, from the run's progress while one runs, else from what the
// panel that is open will do next.
Header headerOf(const AdvisorInput& in, const Figures& f, const TargetFigures* autoTarget) {
    Header h;
    // No profession, no piece or a finished game leaves every field of the header empty.
    if (in.profession == 0 || in.piece == 0 || in.over) return h;
    if (autoTarget) {
        h.title = "自动加工到 +" + std::to_string(autoTarget->target);
        h.rate = "已加工 " + whole(in.autoAttempts) + " 次";
        h.loss = "预计还要平均 " + tenths(autoTarget->attempts.mean) + " 次";
        return h;
    }
    // Punching is shown when its panel is open or when no processing figures were made; when both
    // sets exist on another panel, processing is shown.
    if (f.punching && (in.panel == Panel::Punching || !f.processing)) {
        if (f.punching->hole == 0) {
            h.title = "已打满 " + std::to_string(holeLimit(in.piece)) + " 孔";
            return h;
        }
        h.title = "第 " + std::to_string(f.punching->hole) + " 孔";
        h.rate = "成功 " + formatPercentNumber(f.punching->now.success) + "%";
        h.risk = "本次爆掉 " + percentText(f.punching->now.destroy);
        h.loss = "爆掉损失约 " + formatChineseGold(f.punching->destructionCost * 1000);
        return h;
    }
    if (f.processing) {
        h.title = "+" + std::to_string(in.level) + " 加工";
        h.rate = "本次成功率 " + percentText(f.processing->chance);
        h.loss = "本次花费 " + std::to_string(f.processing->gold) + " 金币" +
                 (f.processing->stones > 0 ? " · " + std::to_string(f.processing->stones) + " 万年玄石" : "");
    }
    return h;
}

// The header on one line: the strip of a phone held upright.
std::string stripOf(const Header& h, bool autoRun) {
    if (h.title.empty()) return "";
    // An auto run's strip ends with the remaining-attempts text. Otherwise the strip leaves the
    // loss out and joins only the title, rate and risk.
    if (autoRun) return h.title + "：" + h.rate + "，" + h.loss;
    std::string s = h.title;
    if (!h.rate.empty()) s += "：" + h.rate;
    if (!h.risk.empty()) s += " · " + h.risk;
    return s;
}

}  // namespace

std::string percentText(double chance) { return odds::percentText(chance) + "%"; }

AdvisorContent compose(const AdvisorInput& in, Figures figures) {
    AdvisorContent c;
    Writer w(in.settings);
    // Before a profession is chosen, only the introduction, the key hint and the prices are shown.
    if (in.profession == 0) {
        w.heading("赔率顾问");
        w.text(
            "选好职业和装备后，这里跟着你的每一次加工和打孔，给出精确的赔率：下一次的成功率，升到 +10 和 +15 "
            "要花多少，打孔最省的放置方案，在你的预算内达到目标的机会，还有你的运气。");
        w.note(in.keyboard ? "按 F2 隐藏或显示本窗口。" : "点“赔率顾问”按钮隐藏或显示本窗口。");
        writePrices(w, in);
        c.rows = std::move(w.rows);
        return c;
    }
    // A finished game shows its text for the front end and the spending, with no other section.
    if (in.over) {
        w.heading("游戏结束");
        w.text(in.frontEnd == FrontEnd::Page
                   ? "这个职业的装备全爆完了。关掉提示框后点“重新开始”，就可以再选一个职业。"
                   : "这个职业的装备全爆完了。关掉提示框后模拟器随之关闭，再次打开就可以再选一个职业。");
        writeSpent(w, in);
        c.rows = std::move(w.rows);
        return c;
    }
    // Null when no run is going, when there are no processing figures, or when in.autoTarget is
    // not one of the computed targets. In those cases the auto rows are left out and the header
    // falls back to the open panel.
    const auto* autoTarget = [&]() -> const TargetFigures* {
        if (!in.autoRunning || !figures.processing) return nullptr;
        for (const TargetFigures& t : figures.processing->targets) {
            if (t.target == in.autoTarget) return &t;
        }
        return nullptr;
    }();
    c.header = headerOf(in, figures, autoTarget);
    c.strip = stripOf(c.header, autoTarget != nullptr);
    // Now and Prices are always written; the other sections need a piece, and Processing and
    // Punching also need their figures.
    writeNow(w, in, autoTarget);
    if (in.piece != 0) {
        writeGoal(w, in, figures, c);
        if (figures.processing) writeProcessing(w, in, *figures.processing);
        if (figures.punching) {
            writePunching(w, in, *figures.punching);
            if (figures.punching->hole > 0) {
                const std::int64_t suggested = figures.punching->suggested;
                c.suggestedBoosts = suggested;
                // Fewer boosts than suggested depends on in.canRaise, and more depends on
                // in.canLower; an equal count gives false. For example, 3 placed against 5
                // suggested reads in.canRaise.
                c.placeable = in.boosts < suggested ? in.canRaise : in.boosts > suggested && in.canLower;
            }
        }
        writeLuck(w, in, figures.luck, c);
    }
    writePrices(w, in);
    c.rows = std::move(w.rows);
    // The figures are moved only after every write that reads them.
    c.figures = std::move(figures);
    return c;
}

}  // namespace furnace::advisor
