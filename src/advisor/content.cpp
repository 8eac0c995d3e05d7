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

std::string signedPoints(int v) { return (v > 0 ? "+" : "") + std::to_string(v) + "%"; }

std::string gradeText(int g) { return g > 0 ? std::to_string(g) + " 级" : "无"; }

std::string duration(double seconds) {
    if (seconds < 60) return wholeOf(std::ceil(seconds)) + " 秒";
    if (seconds < 3600) return tenths(seconds / 60) + " 分钟";
    return tenths(seconds / 3600) + " 小时";
}

std::string spread(const Spread& s, bool meanInTenths) {
    return (meanInTenths ? tenths(s.mean) : wholeOf(s.mean)) + " · " + whole(s.median) + " · " + whole(s.p90);
}

// A hole's chances per attempt, the success rate as the punching panel
// writes it: for the items placed, or for the plan's once 按建议放置 has
// placed them.
std::string holeChances(const odds::HoleOdds& h) {
    return "成功 " + formatPercentNumber(h.success) + "% · 本次爆掉 " + percentText(h.destroy);
}

class Writer {
public:
    void heading(std::string text) { add(Style::Heading, kHeadingColour, std::move(text), ""); }
    void subheading(std::string text, std::string figure) {
        add(Style::Subheading, kNoteColour, std::move(text), std::move(figure));
    }
    void line(std::string text, std::string figure) {
        add(Style::Normal, kTextColour, std::move(text), std::move(figure));
    }
    void text(std::string text) { add(Style::Normal, kTextColour, std::move(text), ""); }
    void note(std::string text) { add(Style::Note, kNoteColour, std::move(text), ""); }
    void finding(std::string text, Rgb colour) { add(Style::Figure, colour, std::move(text), ""); }
    void place(Style s) { add(s, kTextColour, "", ""); }

    std::vector<Row> rows;

private:
    void add(Style s, Rgb c, std::string text, std::string figure) {
        rows.push_back({s, c, std::move(text), std::move(figure)});
    }
};

void writePiece(Writer& w, const AdvisorInput& in) {
    w.heading(std::string(pieceName(in.piece)) + " +" + std::to_string(in.level));
    w.line("已打孔", std::to_string(in.holes) + "/" + std::to_string(holeLimit(in.piece)));
    w.line("加工隐藏属性", gradeText(in.processingGrade));
    w.line("打孔隐藏属性", gradeText(in.punchingGrade));
    w.line("成功率修正", signedPoints(in.streak));
}

void writeProcessing(Writer& w, const AdvisorInput& in, const ProcessingFigures& f) {
    w.heading("加工");
    w.line("本次成功率", percentText(f.chance));
    w.line("本次花费", std::to_string(f.gold) + " 金币" +
                           (f.stones > 0 ? " · " + std::to_string(f.stones) + " 万年玄石" : ""));
    for (const TargetFigures& t : f.targets) {
        w.subheading("到 +" + std::to_string(t.target), "平均 · 中位数 · 九成以内");
        w.line("次数", spread(t.attempts, true));
        w.line("金币", spread(t.gold, false));
        w.line("万年玄石", spread(t.stones, false));
    }
    if (!f.hidden) {
        w.note("已到 +15：再加工只为隐藏属性，失败会降到 +12。");
        return;
    }
    if (in.processingGrade >= kMaxProcessingGrade) return;
    w.subheading("到 +15 途中加工隐藏属性达到", "");
    for (int g = in.processingGrade + 1; g <= kMaxProcessingGrade; ++g) {
        w.line(std::to_string(g) + " 级", percentText((*f.hidden)[static_cast<std::size_t>(g)]));
    }
}

void writeAuto(Writer& w, const AdvisorInput& in, const TargetFigures& t) {
    w.heading("自动加工（到 +" + std::to_string(t.target) + "）");
    w.line("本轮已加工", whole(in.autoAttempts) + " 次");
    w.line("预计还要", "平均 " + tenths(t.attempts.mean) + " 次 · 九成以内 " + whole(t.attempts.p90) + " 次");
    if (in.autoIntervalMs > 0) {
        const double each = in.autoIntervalMs / 1000.0;
        w.line("预计用时", "平均 " + duration(t.attempts.mean * each) + " · 九成以内 " +
                               duration(static_cast<double>(t.attempts.p90) * each));
    }
}

void writePunching(Writer& w, const AdvisorInput& in, const PunchingFigures& p) {
    w.heading("打孔");
    if (p.hole == 0) {
        w.note("已打满 " + std::to_string(holeLimit(in.piece)) + " 孔。");
        return;
    }
    w.line("第 " + std::to_string(p.hole) + " 孔，放 " + whole(in.boosts) + " 个三级幻想之星",
           holeChances(p.now));
    w.line("最省方案：本孔放 " + whole(p.suggested) + " 个", holeChances(p.planned));
    w.place(Style::Button);
    w.line("按此方案打满本件", percentText(p.completion));
    // The estimate counts by the thousand, as the game's summary does.
    w.line("每打满一件估计花费", "约 " + formatChineseGold(p.costPerCompleted * 1000));
    w.note("爆掉的装备换一件新的从头打；花费按材料查询的估算。");
}

LuckChart chartOf(const ProcessingHistory& r, const LuckFigures& l) {
    LuckChart c;
    c.barWidth = l.barWidth;
    c.bars = l.bars;
    c.mark = r.attemptsToBest;
    c.markLabel = "你";
    const std::int64_t span = c.barWidth * static_cast<std::int64_t>(c.bars.size());
    c.axis = {{0, "0"}, {span / 2, whole(span / 2)}, {span, whole(span) + " 次"}};
    return c;
}

void writeLuck(Writer& w, const AdvisorInput& in, const std::optional<LuckFigures>& l) {
    w.heading("运气");
    if (!l) {
        w.note("这件装备加工升级后，这里把你的运气和所有玩家比一比。");
        return;
    }
    const ProcessingHistory& r = in.luck;
    w.line("从 +" + std::to_string(r.startLevel) + " 首次到 +" + std::to_string(r.bestLevel),
           whole(r.attemptsToBest) + " 次 · " + wholeOf(r.goldToBest) + " 金币");
    if (l->everyoneAlike) {
        w.finding("每位玩家都一样", kTextColour);
    } else {
        w.finding("比 " + percentText(l->luckierThan) + " 的玩家运气好",
                  l->luckierThan >= 0.5 ? kLuckyColour : kUnluckyColour);
    }
    w.place(Style::Chart);
}

// The line a folded advisor shows: the run's progress while one runs, else
// what the panel that is open will do next.
std::string stripOf(const AdvisorInput& in, const Figures& f, const TargetFigures* autoTarget) {
    if (in.profession == 0 || in.piece == 0 || in.over) return "";
    if (autoTarget) {
        return "自动加工到 +" + std::to_string(autoTarget->target) + "：已加工 " + whole(in.autoAttempts) +
               " 次，预计还要平均 " + tenths(autoTarget->attempts.mean) + " 次";
    }
    if (f.punching && (in.panel == Panel::Punching || !f.processing)) {
        if (f.punching->hole == 0) return "已打满 " + std::to_string(holeLimit(in.piece)) + " 孔";
        return "第 " + std::to_string(f.punching->hole) + " 孔：" + holeChances(f.punching->now);
    }
    if (f.processing) {
        return "+" + std::to_string(in.level) + " 加工：本次成功率 " + percentText(f.processing->chance);
    }
    return "";
}

}  // namespace

std::string percentText(double chance) { return odds::percentText(chance) + "%"; }

AdvisorContent compose(const AdvisorInput& in, Figures figures) {
    AdvisorContent c;
    Writer w;
    if (in.profession == 0) {
        w.heading("赔率顾问");
        w.text(
            "选好职业和装备后，这里跟着你的每一次加工和打孔，给出精确的赔率：下一次的成功率，升到 +10 和 +15 "
            "要花多少，打孔最省的放置方案，还有你的运气。");
        w.note(in.keyboard ? "按 F2 隐藏或显示本窗口。" : "点“赔率顾问”按钮隐藏或显示本窗口。");
        c.rows = std::move(w.rows);
        return c;
    }
    if (in.over) {
        w.heading("游戏结束");
        w.text(in.frontEnd == FrontEnd::Page
                   ? "这个职业的装备全爆完了。关掉提示框后点“重新开始”，就可以再选一个职业。"
                   : "这个职业的装备全爆完了。关掉提示框后模拟器随之关闭，再次打开就可以再选一个职业。");
    } else if (in.piece == 0) {
        w.heading("赔率顾问");
        w.text("请在装备列表中选一件装备。");
    } else {
        writePiece(w, in);
        const auto* autoTarget = [&]() -> const TargetFigures* {
            if (!in.autoRunning || !figures.processing) return nullptr;
            for (const TargetFigures& t : figures.processing->targets) {
                if (t.target == in.autoTarget) return &t;
            }
            return nullptr;
        }();
        if (autoTarget) writeAuto(w, in, *autoTarget);
        c.strip = stripOf(in, figures, autoTarget);
        if (figures.processing) writeProcessing(w, in, *figures.processing);
        if (figures.punching) {
            writePunching(w, in, *figures.punching);
            if (figures.punching->hole > 0) {
                const std::int64_t suggested = figures.punching->suggested;
                c.suggestedBoosts = suggested;
                c.placeable = in.boosts < suggested ? in.canRaise : in.boosts > suggested && in.canLower;
            }
        }
        writeLuck(w, in, figures.luck);
        if (figures.luck) c.chart = chartOf(in.luck, *figures.luck);
    }
    w.heading("消耗统计");
    w.line("总花费金币大约为", formatChineseGold(in.totalGold));
    c.rows = std::move(w.rows);
    c.figures = std::move(figures);
    return c;
}

}  // namespace furnace::advisor
