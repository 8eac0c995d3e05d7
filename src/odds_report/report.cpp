#include "odds_report/report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "odds/budget_figures.h"
#include "odds/goal.h"
#include "odds/percent.h"
#include "odds/plan.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"
#include "odds_report/format.h"

namespace furnace::odds {
namespace {

// The size of every chart in SVG units; the margins leave room for the title above, the y tick
// labels and rotated axis label on the left, and the x ticks and axis label below.
constexpr double kWidth = 640, kHeight = 300;
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
// Local fonts only, nothing is fetched. Chinese text in common Chinese
// desktop fonts and Debian's CJK packages; the English page takes its
// Latin letters first and the Chinese names of the game's items from those.
constexpr const char* kChineseFonts =
    R"("Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", )"
    R"("Microsoft YaHei", "PingFang SC", "AR PL UMing CN", sans-serif)";
constexpr const char* kEnglishFonts =
    R"("DejaVu Sans", Arial, "Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", )"
    R"("Microsoft YaHei", "PingFang SC", sans-serif)";

// Replaces the four characters that matter in element text and in double-quoted attributes; each
// character is handled once, so an existing "&amp;" is escaped again rather than kept.
std::string escape(std::string_view s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Round steps of 1, 2 or 5 times a power of ten, about `count` of them.
double niceStep(double range, int count) {
    // Worked cases: range 37 over 6 steps gives raw 6.17 and magnitude 1, and the first multiple
    // not below it is 10; range 1200 over 5 gives raw 240, magnitude 100, and 2*100 is too small,
    // so 500. Range and count must both be positive for the logarithm to be defined.
    const double raw = range / count;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * mag) return m * mag;
    }
    return 10 * mag;
}

// Values of 100 or more and near-whole values are written without decimals; the rest with three
// significant digits, so 2.5 gives "2.5" and 0.12345 gives "0.123".
std::string number(double v) {
    if (std::fabs(v) >= 100) return strf("%.0f", v);
    if (std::fabs(v - std::round(v)) < 1e-9) return strf("%.0f", v);
    return strf("%.3g", v);
}

// A chart frame with axes and ticks; plot() maps data to pixels.
struct Frame {
    // The data ranges mapped onto the plot area; xTicks set to false hides the x grid and tick
    // labels, which bar charts replace with the bars' names.
    double x0, x1, y0, y1;
    bool xTicks = true;
    double px(double x) const { return kLeft + (x - x0) / (x1 - x0) * (kWidth - kLeft - kRight); }
    // The y axis is flipped because SVG's y grows downwards: y0 lands on the bottom margin and y1
    // on the top one.
    double py(double y) const {
        return kHeight - kBottom - (y - y0) / (y1 - y0) * (kHeight - kTop - kBottom);
    }

    std::string open(std::string_view title, std::string_view xLabel, std::string_view yLabel) const {
        std::string s = strf(R"(<svg class="chart" viewBox="0 0 %.0f %.0f" role="img" aria-label="%s">)",
                             kWidth, kHeight, escape(title).c_str());
        s += strf(R"(<text class="title" x="%.0f" y="22">%s</text>)", kLeft, escape(title).c_str());
        // About six x steps and five y steps; ticks start at the first multiple of the step at or
        // above the range start, and the 1e-9 allowance keeps a tick exactly at the range end
        // despite rounding.
        const double xs = niceStep(x1 - x0, 6), ys = niceStep(y1 - y0, 5);
        for (double x = std::ceil(x0 / xs) * xs; xTicks && x <= x1 + 1e-9; x += xs) {
            s += strf(R"(<line class="grid" x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f"/>)", px(x), py(y0), px(x),
                      py(y1));
            s += strf(R"(<text class="tick" x="%.1f" y="%.1f" text-anchor="middle">%s</text>)", px(x),
                      py(y0) + 16, number(x).c_str());
        }
        const double firstY = std::ceil(y0 / ys) * ys;
        // The y value is computed from the index each time rather than added up, so rounding does
        // not build up over the ticks.
        for (int i = 0; firstY + i * ys <= y1 + 1e-9; ++i) {
            const double y = firstY + i * ys;
            s += strf(R"(<line class="grid" x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f"/>)", px(x0), py(y),
                      px(x1), py(y));
            s += strf(R"(<text class="tick" x="%.1f" y="%.1f" text-anchor="end">%s</text>)", px(x0) - 6,
                      py(y) + 4, number(y).c_str());
        }
        s += strf(R"(<text class="axis" x="%.1f" y="%.1f" text-anchor="middle">%s</text>)",
                  (px(x0) + px(x1)) / 2, kHeight - 12, escape(xLabel).c_str());
        // The ~ delimiter is needed because the markup contains a closing parenthesis followed by
        // a quote, which would end a plain raw string.
        s += strf(
            R"~(<text class="axis" transform="translate(16 %.1f) rotate(-90)" text-anchor="middle">%s</text>)~",
            (py(y0) + py(y1)) / 2, escape(yLabel).c_str());
        return s;
    }
};

struct Marker {
    std::string label;
    double x;
};

// Units of the distribution per column: about 160 columns up to its 99.9th
// percentile.
std::size_t binOf(const Distribution& d) {
    // Worked case: a 99.9th percentile of 8000 with a unit of 10 gives 8000/10/160 = 5 units per
    // column, 50 in value; the result is at least 1 so a small distribution still gets one unit
    // per column.
    const double top = static_cast<double>(d.percentile(0.999));
    return std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(top / static_cast<double>(d.unit) / 160)));
}

// The width of one column in the distribution's own values, used both for drawing and for the y
// axis label.
double binWidth(const Distribution& d) { return static_cast<double>(binOf(d)) * static_cast<double>(d.unit); }

// The distribution as a filled step curve with percentile lines, whose
// labels are stacked downwards and turn left near the right edge.
std::string distributionChart(std::string_view title, std::string_view xLabel, std::string_view yLabel,
                              const Distribution& d, const std::vector<Marker>& markers) {
    const double top = static_cast<double>(d.percentile(0.999));
    const auto bin = binOf(d);
    std::vector<double> share;  // percent of players per bin
    // pmf indices count units, so column i sums pmf entries i*bin up to (i+1)*bin, stopping at the
    // end of pmf; columns are added while their start value is at most the 99.9th percentile, so
    // the far tail is left out.
    for (std::size_t i = 0; i * bin * static_cast<std::size_t>(d.unit) <= static_cast<std::size_t>(top);
         ++i) {
        double s = 0;
        for (std::size_t k = i * bin; k < (i + 1) * bin && k < d.pmf.size(); ++k) s += d.pmf[k];
        share.push_back(100 * s);
    }
    const double width = binWidth(d);
    // The y range ends 15% above the tallest column, leaving room for the stacked marker labels
    // under the top edge.
    const Frame f{0, static_cast<double>(share.size()) * width, 0,
                  *std::max_element(share.begin(), share.end()) * 1.15};
    std::string s = f.open(title, xLabel, yLabel);
    // The outline starts on the baseline, climbs to each column's height and runs across its
    // width, then returns to the baseline and closes, giving one filled step area.
    std::string path = strf("M%.1f %.1f", f.px(0), f.py(0));
    for (std::size_t i = 0; i < share.size(); ++i) {
        const double x = static_cast<double>(i) * width;
        path += strf(" L%.1f %.1f L%.1f %.1f", f.px(x), f.py(share[i]), f.px(x + width), f.py(share[i]));
    }
    path += strf(" L%.1f %.1f Z", f.px(static_cast<double>(share.size()) * width), f.py(0));
    s += strf(R"(<path class="area" d="%s"/>)", path.c_str());
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double x = f.px(markers[i].x);
        s += strf(R"(<line class="marker m%zu" x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f"/>)", i, x, f.py(0), x,
                  f.py(f.y1) + 4);
        // Past 72% of the plot width a label is anchored to the left of its line so it stays
        // inside the chart; labels step 16 units down per marker, and class m0 to m3 picks the
        // colours the stylesheet defines for four markers.
        const bool left = x > kLeft + 0.72 * (kWidth - kLeft - kRight);
        s += strf(R"(<text class="mlabel m%zu" x="%.1f" y="%.1f" text-anchor="%s">%s</text>)", i,
                  left ? x - 3 : x + 3, f.py(f.y1) + 14 + 16 * static_cast<double>(i), left ? "end" : "start",
                  escape(markers[i].label).c_str());
    }
    return s + "</svg>";
}

// Each bar is labelled with its value as `shown` writes it.
std::string barChart(std::string_view title, std::string_view xLabel, std::string_view yLabel,
                     const std::vector<std::string>& names, const std::vector<double>& values,
                     const std::vector<std::string>& shown) {
    // The bars' top ends 20% above the largest value to leave room for the value labels; when
    // every value is zero the range falls back to 1 so py does not divide by zero. names, values
    // and shown must have the same length.
    const double top = *std::max_element(values.begin(), values.end()) * 1.2;
    const Frame f{0, static_cast<double>(names.size()), 0, top > 0 ? top : 1, false};
    std::string s = f.open(title, xLabel, yLabel);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double x = static_cast<double>(i);
        // Each bar takes the middle 70% of its one-unit slot, so neighbouring bars stay apart.
        const double left = f.px(x + 0.15), right = f.px(x + 0.85);
        s += strf(R"(<rect class="bar" x="%.1f" y="%.1f" width="%.1f" height="%.1f"/>)", left,
                  f.py(values[i]), right - left, f.py(0) - f.py(values[i]));
        s += strf(R"(<text class="value" x="%.1f" y="%.1f" text-anchor="middle">)", (left + right) / 2,
                  f.py(values[i]) - 5);
        s += escape(shown[i]);
        s += strf(R"(</text><text class="name" x="%.1f" y="%.1f" text-anchor="middle">%s</text>)",
                  (left + right) / 2, f.py(0) + 18, escape(names[i]).c_str());
    }
    return s + "</svg>";
}

std::string lineChart(std::string_view title, std::string_view xLabel, std::string_view yLabel,
                      const std::vector<double>& xs, const std::vector<double>& ys) {
    // The x range runs from the first to the last point, so xs must be non-empty and ascending; y
    // starts at zero with 15% headroom. Each dot carries a tooltip title with its x and y.
    const Frame f{xs.front(), xs.back(), 0, *std::max_element(ys.begin(), ys.end()) * 1.15};
    std::string s = f.open(title, xLabel, yLabel);
    std::string points;
    for (std::size_t i = 0; i < xs.size(); ++i) points += strf("%.1f,%.1f ", f.px(xs[i]), f.py(ys[i]));
    s += strf(R"(<polyline class="line" points="%s"/>)", points.c_str());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        s += strf(R"(<circle class="dot" cx="%.1f" cy="%.1f" r="3"><title>%s: %.1f</title></circle>)",
                  f.px(xs[i]), f.py(ys[i]), number(xs[i]).c_str(), ys[i]);
    }
    return s + "</svg>";
}

// The exact odds from a fresh piece (level 0, streak 0) to the target: a lead paragraph, charts of
// attempts and gold with four markers each (mean, p50, p90, p99), and the hidden grades when the
// target reaches them.
std::string processSection(int target, const Messages& tr) {
    const ProcessOdds o = processOdds({0, 0}, target);
    const auto markers = [&tr](double mean, const Distribution& d) {
        std::vector<Marker> m;
        m.push_back({strf(tr("mean %s"), number(mean).c_str()), mean});
        for (const auto& [name, q] : {std::pair{"p50", 0.5}, {"p90", 0.9}, {"p99", 0.99}}) {
            const auto v = static_cast<double>(d.percentile(q));
            m.push_back({std::string(name) + " " + number(v), v});
        }
        return m;
    };
    std::string s = "<h2>" + strf(tr("From a fresh piece to +%d"), target) + "</h2>\n";
    s += "<p class=\"lead\">";
    s += strf(
        tr("On average <b>%.1f attempts</b>, <b>%.0f gold</b> and <b>%.1f 万年玄石</b>. Half of all players "
           "need at most %lld attempts; one in ten needs more than %lld; one in a hundred more than %lld."),
        o.means.attempts, o.means.gold, o.means.stones, static_cast<long long>(o.attempts.percentile(0.5)),
        static_cast<long long>(o.attempts.percentile(0.9)),
        static_cast<long long>(o.attempts.percentile(0.99)));
    s += "</p>\n<div class=\"row\">";
    s += distributionChart(strf(tr("Attempts to +%d"), target), tr("attempts"),
                           strf(tr("%% of players per %s attempts"), number(binWidth(o.attempts)).c_str()),
                           o.attempts, markers(o.means.attempts, o.attempts));
    s += distributionChart(strf(tr("Gold to +%d"), target), tr("gold"),
                           strf(tr("%% of players per %s gold"), number(binWidth(o.gold)).c_str()), o.gold,
                           markers(o.means.gold, o.gold));
    s += "</div>\n";
    // The same test as target >= kHiddenGradeFrom: the hidden-grade paragraph appears only for
    // targets at or above that level.
    if (target > kHiddenGradeFrom - 1) {
        std::string grades;
        for (int g = 1; g <= kMaxProcessingGrade; ++g) {
            // The context-qualified separator lets a translation use its own list comma.
            if (g > 1) grades += tr("between items of a list", ", ");
            grades +=
                strf(tr("%d: <b>%s%%</b>"), g, percentText(o.hidden[static_cast<std::size_t>(g)], 2).c_str());
        }
        s += "<p>" +
             strf(tr("Chance that the processing hidden grade reaches at least %s."), grades.c_str()) +
             "</p>\n";
    }
    return s;
}

// The wording depends on whether the prices equal the default Prices{}; the tier prices 1 to
// kTierCount are joined with the translated list separator.
std::string pricesParagraph(const Prices& p, const Messages& tr) {
    std::string tiers;
    for (int t = 1; t <= kTierCount; ++t) {
        if (t > 1) tiers += tr("between items of a list", ", ");
        tiers += goldText(static_cast<double>(p.tier[static_cast<std::size_t>(t)]), tr);
    }
    return "<p>" +
           strf(p == Prices{}
                    ? tr("Prices (the consumption summary's own): one 万年玄石 %s, one boost item %s, "
                         "a material unit of tiers 1 to 7: %s.")
                    : tr("Prices (your own): one 万年玄石 %s, one boost item %s, a material unit of "
                         "tiers 1 to 7: %s."),
                goldText(static_cast<double>(p.stone), tr).c_str(),
                goldText(static_cast<double>(p.boost), tr).c_str(), escape(tiers).c_str()) +
           "</p>\n";
}

// Sums of gold on a chart's axis: Chinese players count in 万, English ones
// here in millions.
double chartGold(double gold, const Messages& tr) {
    // Worked case: 3,671,403 gold becomes 367.14 on a Chinese chart and 3.67 on an English one.
    return gold / (tr.language() == Language::Chinese ? 1e4 : 1e6);
}

// The default goal (+10, every hole) from a fresh seven-hole piece: the
// chance by budget, under the cheapest order and plans at the prices.
std::string budgetSection(const Prices& prices, const Messages& tr) {
    const PieceOdds odds({Family::SevenHole, 0, {0, 0}}, Goal{}, prices);
    const std::optional<BudgetFigures> figures = budgetFigures(odds, 0, 20);
    // When there are no figures the section is an empty string and the page simply goes without
    // it.
    if (!figures) return {};  // prices too far from the game's for exact sums
    const BudgetFigures& f = *figures;
    const bool chinese = tr.language() == Language::Chinese;
    std::vector<double> xs, ys;
    for (const BudgetPoint& p : f.chart) {
        xs.push_back(chartGold(static_cast<double>(p.budget), tr));
        // Chances are drawn as percents, matching the "%" axis label.
        ys.push_back(100 * p.chance.value());
    }
    std::string s = "<h2>" + escape(tr("A budget for +10 with every hole")) + "</h2>\n<p class=\"lead\">";
    s += strf(tr("From a fresh seven-hole piece, punched first and then processed, the goal costs on average "
                 "<b>%s</b>. Half of all players reach it within <b>%s</b>, nine in ten within <b>%s</b>; "
                 "processing first would cost %s more."),
              escape(goldText(f.expectedGold, tr)).c_str(),
              escape(goldText(static_cast<double>(f.for50), tr)).c_str(),
              escape(goldText(static_cast<double>(f.for90), tr)).c_str(),
              escape(goldText(f.otherOrderCostsMore, tr)).c_str());
    s += "</p>\n<div class=\"row\">";
    s += lineChart(tr("Chance of the goal within a budget"),
                   chinese ? tr("budget (万 gold)") : tr("budget (millions of gold)"), "%", xs, ys);
    s += "</div>\n";
    return s;
}

// Five plans for the family, each evaluated from a piece with no holes: bar charts of the chance
// of completing and of the cost per completed piece, a line chart of the least cost under each cap
// on the chance of losing a piece, and a table of the same plans.
std::string punchingSection(Family f, const Prices& prices, const Messages& tr) {
    struct Row {
        std::string name;
        BoostPlan plan;
    };
    // TRANSLATORS: the plans' names, under the bars of a chart: keep them short.
    std::vector<Row> rows = {{tr("none"), BoostPlan(static_cast<std::size_t>(familyHoleLimit(f)), 0)},
                             {tr("cheapest"), cheapestPlan(f, prices).boost},
                             // xgettext:no-c-format
                             {tr("loss <= 10%"), cappedPlan(f, 0.10, prices).boost},
                             // xgettext:no-c-format
                             {tr("loss <= 1%"), cappedPlan(f, 0.01, prices).boost},
                             {tr("never lost"), safestPlan(f, prices).boost}};
    std::vector<std::string> names, fullShown, costShown;
    std::vector<double> full, cost;
    std::string table = "<table><tr>";
    for (const char* heading : {tr("plan"), tr("boost items per hole"), tr("chance of completing"),
                                tr("pieces used"), tr("cost per completed piece")}) {
        table += strf("<th>%s</th>", heading);
    }
    table += "</tr>\n";
    for (const Row& r : rows) {
        const PunchOdds o = punchOdds(f, 0, r.plan, prices);
        names.push_back(r.name);
        full.push_back(100 * o.full);
        fullShown.push_back(percentText(o.full, 2) + "%");
        // costPerCompleted is in thousands of gold; multiplying by 1000 gives gold before
        // chartGold scales it for the axis.
        cost.push_back(chartGold(1000 * o.costPerCompleted, tr));
        costShown.push_back(costText(o.costPerCompleted, tr));
        table += strf("<tr><td>%s</td><td>%s</td><td>%s%%</td><td>%.2f</td><td>%s</td></tr>\n",
                      escape(r.name).c_str(), planText(r.plan).c_str(), percentText(o.full, 3).c_str(),
                      o.piecesPerCompleted, escape(costText(o.costPerCompleted, tr)).c_str());
    }
    table += "</table>\n";

    // Caps are fractions from 0 to 1; they are drawn on the x axis as percents.
    std::vector<double> caps = {0, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 0.9, 1};
    std::vector<double> capped;
    capped.reserve(caps.size());
    for (const double c : caps)
        capped.push_back(chartGold(1000 * cappedPlan(f, c, prices).figures.costPerCompleted, tr));
    std::vector<double> capsPercent;
    capsPercent.reserve(caps.size());
    for (const double c : caps) capsPercent.push_back(100 * c);

    std::string s = "<h2>" + strf(tr("Punching a %s"), escape(familyName(f, tr)).c_str()) + "</h2>\n";
    s += "<div class=\"row\">";
    // The axis label names the same unit chartGold used for the values.
    const char* costAxis = tr.language() == Language::Chinese ? tr("estimated cost (万 gold)")
                                                              : tr("estimated cost (millions of gold)");
    s += barChart(tr("Chance of completing the first piece"), tr("plan"), "%", names, full, fullShown);
    s += barChart(tr("Estimated cost per completed piece"), tr("plan"), costAxis, names, cost, costShown);
    s += lineChart(tr("Least cost for a cap on the chance of losing a piece"),
                   // xgettext:no-c-format
                   tr("cap on the chance of losing a piece (%)"), costAxis, capsPercent, capped);
    s += "</div>\n" + table;
    return s;
}

}  // namespace

std::string htmlReport(const Messages& tr, const Prices& prices) {
    // The lang attribute comes from a context-qualified translation, so each catalogue sets its
    // own code; the font list follows the language of the Messages.
    std::string s = strf(R"(<!DOCTYPE html>
<html lang="%s"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%s</title>
<style>
body { font-family: %s; margin: 2em auto; max-width: 1400px; color: #222; background: #fdfcf8; }
)",
                         // TRANSLATORS: the language code of the page.
                         tr("HTML lang attribute", "en"), escape(tr("Furnace odds")).c_str(),
                         tr.language() == Language::Chinese ? kChineseFonts : kEnglishFonts);
    s += R"(h1 { font-size: 1.6em; } h2 { font-size: 1.25em; margin-top: 2em; border-bottom: 1px solid #ccc; }
.row { display: flex; flex-wrap: wrap; gap: 12px; }
svg.chart { width: 640px; max-width: 100%; height: auto; background: #fff; border: 1px solid #ddd; }
.title { font-size: 15px; font-weight: bold; } .tick { font-size: 11px; fill: #555; } .axis { font-size: 12px; }
.grid { stroke: #eee; } .area { fill: #8fb8de; stroke: #3a6f9f; stroke-width: 1; }
.marker { stroke-width: 1.5; stroke-dasharray: 4 3; }
.mlabel { font-size: 11px; font-weight: bold; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; paint-order: stroke; }
.marker.m0 { stroke: #444; } .marker.m1 { stroke: #2a8a3a; } .marker.m2 { stroke: #c77a00; } .marker.m3 { stroke: #b02020; }
.mlabel.m0 { fill: #444; } .mlabel.m1 { fill: #2a8a3a; } .mlabel.m2 { fill: #c77a00; } .mlabel.m3 { fill: #b02020; }
.bar { fill: #c8874a; } .value { font-size: 12px; } .name { font-size: 12px; }
.line { fill: none; stroke: #6a4ca0; stroke-width: 2; } .dot { fill: #6a4ca0; }
table { border-collapse: collapse; margin-top: 1em; } td, th { border: 1px solid #ccc; padding: 4px 10px; text-align: right; }
td:first-child, th:first-child { text-align: left; } .lead { font-size: 1.05em; }
</style></head><body>
)";
    s += "<h1>" + escape(tr("What an upgrade costs")) + "</h1>\n<p>";
    s += tr(
        "Every figure here is exact: it follows from the furnaces' own rates and costs, not from a "
        "simulation. The charts show how many players need how much; the dashed lines mark the mean and the "
        "50th, 90th and 99th percentiles. Costs of punching are the consumption summary's estimate, in which "
        "material units, gold, 万年玄石 and boost items are all priced; a destroyed piece is replaced by a "
        "fresh one until one is complete.");
    s += "</p>\n";
    s += pricesParagraph(prices, tr);
    // The sections follow in a fixed order: processing to +10 and to kProcessingCap, the budget,
    // then one punching section per family in kFamilies order.
    s += processSection(10, tr);
    s += processSection(kProcessingCap, tr);
    s += budgetSection(prices, tr);
    for (const Family f : kFamilies) s += punchingSection(f, prices, tr);
    // The script counts charts the browser laid out with a non-zero width and at least one path,
    // rect or polyline, and stores that count as data-charts on the body element.
    s += R"(<script>
// Counts the charts the browser actually laid out with something drawn in them.
const drawn = Array.from(document.querySelectorAll("svg.chart")).filter(
    (svg) => svg.getBoundingClientRect().width > 0 && svg.querySelector("path, rect, polyline") !== null);
document.body.dataset.charts = String(drawn.length);
</script>
</body></html>
)";
    return s;
}

void writeReport(std::ostream& out, const Messages& tr, const Prices& prices) {
    // Write errors are left in the stream's state; runReport checks it after the call.
    out << htmlReport(tr, prices);
}

void writeReport(std::ostream& out, Language language, const Prices& prices) {
    // messagesFor throws std::runtime_error when the Chinese catalogue is missing, before anything
    // is written to out.
    writeReport(out, messagesFor(language), prices);
}

}  // namespace furnace::odds
