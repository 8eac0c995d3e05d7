#include "session/advisor_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "ui/controls.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {

using advisor::Row;
using advisor::Style;

constexpr double kMargin = 14;
constexpr double kTop = 10;
// The scroll bar: 4 px wide, its right edge 4 px inside the panel's, clear
// of the rim; its thumb never shorter than 16 px.
constexpr double kScrollWidth = 4;
constexpr double kScrollRight = 8;
constexpr double kScrollInset = 6;
constexpr double kScrollThumb = 16;
constexpr double kChartHeight = 134;  // a band for the mark's label, the bars, the axis
constexpr double kButtonHeight = 26;
constexpr double kStepperHeight = 34;
constexpr double kStepWidth = 40;    // a stepper's − and +: finger-sized
constexpr double kStepFigure = 100;  // the figure between them
constexpr double kColumnWidth = 72;  // a column of figures, right-aligned
constexpr double kLineHeight = 17;
constexpr double kNoteLineHeight = 14;

constexpr Rgb kFace{22, 18, 26};
constexpr Rgb kRim{150, 96, 60};
constexpr Rgb kRule{110, 80, 60};
constexpr Rgb kChartFace{34, 28, 38};
constexpr Rgb kBar{96, 124, 180};
constexpr Rgb kPlayersBar{247, 137, 137};
constexpr Rgb kMark{255, 220, 120};
constexpr Rgb kInBudgetBar{96, 170, 120};

constexpr FontSpec song(double points, bool bold = false) { return FontSpec{Face::Song, points, bold}; }
constexpr FontSpec kText = song(9);
constexpr FontSpec kNote = song(8.25);

class Layout {
public:
    Layout(TextMeasure& m, double width, double scroll)
        : m_(m), left_(kMargin), right_(width - kMargin), y_(kTop - scroll), scroll_(scroll) {}

    // The top that stays put: the speeds of auto runs, then what the next
    // attempt does in large type. Laid out first to learn its height, drawn
    // last over whatever scrolled beneath it.
    double header(const advisor::AdvisorContent& content, AutoSpeed chosen) {
        const advisor::Header& h = content.header;
        double y = kTop;
        text("自动加工速度", kText, advisor::kHeadingColour, left_, y + 15);
        double x = left_ + 92;
        for (const SpeedRow& s : kSpeeds) {
            button({x, y, 48, 22}, std::string(s.label), s.action, s.speed == chosen);
            x += 54;
        }
        y += 30;
        if (!h.title.empty()) {
            // 按建议放置 stays in reach however far the panel scrolls.
            if (content.suggestedBoosts) {
                button({right_ - 104, y + 1, 104, kButtonHeight - 4}, "按建议放置",
                       AdvisorAction::PlaceSuggested, false, !content.placeable);
                y += 4;
            }
            text(h.title, song(9, true), advisor::kHeadingColour, left_, y + 12);
            y += 16;
            if (!h.rate.empty()) {
                const FontSpec big = song(13.5, true);
                text(h.rate, big, advisor::kFigureColour, left_, y + 19);
                if (!h.risk.empty())
                    text(h.risk, big, advisor::kUnluckyColour, right_ - m_.width(big, h.risk), y + 19);
                y += 26;
            }
            if (!h.loss.empty()) {
                text(h.loss, kText, advisor::kTextColour, left_, y + 12);
                y += 17;
            }
        }
        fill({left_, y + 3, right_ - left_, 1}, kRim);
        return y + 6;
    }

    // Rows start below the header; a button that scrolled under it takes no press.
    void startBelow(double top) {
        clip_ = top;
        y_ += top - kTop;
    }

    void row(const Row& r, const advisor::AdvisorContent& content) {
        switch (r.style) {
            case Style::Heading:
                heading(r);
                break;
            case Style::Subheading:
                if (!r.columns.empty()) {
                    columns(r, song(9, true), r.colour);
                    break;
                }
                labelled(r);
                break;
            case Style::Normal:
                labelled(r);
                break;
            case Style::Columns:
                columns(r, kText, advisor::kFigureColour);
                break;
            case Style::Stepper:
                stepper(r);
                break;
            case Style::Choices:
                choices(r);
                break;
            case Style::BudgetChart:
                if (content.budgetChart) budgetChart(*content.budgetChart);
                break;
            case Style::Figure: {
                const FontSpec font = song(11.25, true);
                text(r.text, font, r.colour, left_, centred(font, y_, 22));
                y_ += 24;
                break;
            }
            case Style::Note:
                for (auto& line : wrap(r.text, kNote)) {
                    text(std::move(line), kNote, r.colour, left_, y_ + 11);
                    y_ += kNoteLineHeight;
                }
                break;
            case Style::Chart:
                if (content.chart) chart(*content.chart);
                break;
        }
    }

    double contentHeight() const { return y_ + scroll_ + 12; }
    DrawList ops;

private:
    // A section's title is its own button: a press folds or unfolds it. A
    // chevron says which: pointing down when open, right when folded.
    void heading(const Row& r) {
        y_ += 6;
        const FontSpec font = song(10.5, true);
        if (r.canRaise) {
            const Rect box{left_ - 4, y_, right_ - left_ + 8, 24};
            if (box.top >= clip_) {
                DrawOp op;
                op.kind = DrawOp::Kind::Button;
                op.box = box;
                op.colour = op.rim = kFace;
                op.ink = r.colour;
                op.font = font;
                op.x = left_ + 16;
                op.y = y_ + 14;
                op.text = r.text;
                op.action = r.raise;
                ops.push_back(std::move(op));
            } else {
                text(r.text, font, r.colour, left_ + 16, y_ + 14);
            }
            const double cx = left_ + 5, cy = y_ + 9;
            if (r.folded) {
                line(cx - 2, cy - 4, cx + 2, cy, r.colour);
                line(cx + 2, cy, cx - 2, cy + 4, r.colour);
            } else {
                line(cx - 4, cy - 2, cx, cy + 2, r.colour);
                line(cx, cy + 2, cx + 4, cy - 2, r.colour);
            }
        } else {
            text(r.text, font, r.colour, left_, y_ + 14);
        }
        fill({left_, y_ + 19, right_ - left_, 1}, kRule);
        y_ += 24;
    }

    // A label, then figures right-aligned in columns from the right edge.
    void columns(const Row& r, const FontSpec& font, Rgb figureColour) {
        text(r.text, font, r.colour, left_, y_ + 12);
        const std::size_t n = r.columns.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double edge = right_ - static_cast<double>(n - 1 - i) * kColumnWidth;
            text(r.columns[i], font, figureColour, edge - m_.width(font, r.columns[i]), y_ + 12);
        }
        y_ += kLineHeight;
    }

    // A label, then − its figure + at the right: the same places on every
    // row, so that the figures line up.
    void stepper(const Row& r) {
        const double top = y_ + 2, h = kStepperHeight - 4;
        text(r.text, kText, r.colour, left_, centred(kText, top, h));
        const double plus = right_ - kStepWidth;
        const double figure = plus - 4 - kStepFigure;
        const double minus = figure - 4 - kStepWidth;
        button({minus, top, kStepWidth, h}, "−", r.lower, false, !r.canLower);
        const double w = m_.width(kText, r.figure);
        text(r.figure, kText, advisor::kFigureColour, figure + (kStepFigure - w) / 2, centred(kText, top, h));
        button({plus, top, kStepWidth, h}, "+", r.raise, false, !r.canRaise);
        y_ += kStepperHeight;
    }

    // Buttons side by side across the row, one of them perhaps chosen.
    void choices(const Row& r) {
        const double gap = 6, n = static_cast<double>(r.choices.size());
        const double w = n > 0 ? (right_ - left_ - gap * (n - 1)) / n : 0;
        double x = left_;
        for (const advisor::Choice& c : r.choices) {
            button({x, y_ + 2, w, kButtonHeight - 2}, c.label, c.action, c.chosen);
            x += w + gap;
        }
        y_ += kButtonHeight + 4;
    }

    // The chance of the goal against the budget, as bars at the chart's
    // budgets, the player's budget marked.
    void budgetChart(const advisor::BudgetChart& c) {
        const Rect box{left_, y_ + 18, right_ - left_, kChartHeight - 42};
        const double bottom = box.top + box.height;
        fill(box, kChartFace);
        if (c.points.empty()) {
            const std::string wait = "计算中…";
            text(wait, kNote, advisor::kNoteColour, box.left + (box.width - m_.width(kNote, wait)) / 2,
                 box.top + box.height / 2 + 4);
            y_ += kChartHeight;
            return;
        }
        const double n = static_cast<double>(c.points.size());
        const double barWidth = box.width / std::max(1.0, n);
        const double span = c.points.empty() ? 0 : static_cast<double>(c.points.back().budget);
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const double h = std::clamp(c.points[i].chance.value(), 0.0, 1.0) * (box.height - 4);
            const bool within = c.points[i].budget <= c.mark;
            fill({box.left + static_cast<double>(i) * barWidth + 0.5, bottom - h, std::max(1.0, barWidth - 1),
                  h},
                 within ? kInBudgetBar : kBar);
        }
        text("100%", kNote, advisor::kNoteColour, box.left + 2, box.top + 10);
        if (span > 0) {
            // Bar i stands at its budget: the mark at the budget's place among them.
            const double at = std::min(static_cast<double>(c.mark) / span * (n - 1) + 0.5, n);
            const double mx = box.left + at * barWidth;
            markLine(mx, box.top, bottom);
            const std::string label = "你的预算";
            const double lw = m_.width(kNote, label);
            text(label, kNote, kMark, std::clamp(mx - lw / 2, box.left, box.left + box.width - lw), y_ + 12);
        }
        for (std::size_t i = 0; i < c.axis.size(); ++i) {
            const double w = m_.width(kNote, c.axis[i]);
            const double x = i == 0                   ? box.left
                             : i + 1 == c.axis.size() ? box.left + box.width - w
                                                      : box.left + box.width / 2 - w / 2;
            text(c.axis[i], kNote, advisor::kNoteColour, x, bottom + 14);
        }
        y_ += kChartHeight;
    }

    void markLine(double x, double top, double bottom) {
        DrawOp op;
        op.kind = DrawOp::Kind::Line;
        op.x = op.x2 = x;
        op.y = top;
        op.y2 = bottom;
        op.colour = kMark;
        op.width = 1.5;
        ops.push_back(std::move(op));
    }

    void line(double x, double y, double x2, double y2, Rgb colour) {
        DrawOp op;
        op.kind = DrawOp::Kind::Line;
        op.x = x;
        op.y = y;
        op.x2 = x2;
        op.y2 = y2;
        op.colour = colour;
        op.width = 1.5;
        ops.push_back(std::move(op));
    }

    // A sentence wraps; a label beside its figure keeps to one line, and a
    // figure that would run into its label goes on the line below.
    void labelled(const Row& r) {
        const FontSpec font = song(9, r.style == Style::Subheading);
        if (r.figure.empty()) {
            for (auto& line : wrap(r.text, font)) {
                text(std::move(line), font, r.colour, left_, y_ + 12);
                y_ += kLineHeight;
            }
            return;
        }
        text(r.text, font, r.colour, left_, y_ + 12);
        const double figureWidth = m_.width(font, r.figure);
        if (m_.width(font, r.text) + figureWidth + 8 > right_ - left_) y_ += kLineHeight;
        const Rgb colour = r.style == Style::Normal ? advisor::kFigureColour : r.colour;
        text(r.figure, font, colour, right_ - figureWidth, centred(font, y_, 16));
        y_ += kLineHeight;
    }

    void chart(const advisor::LuckChart& c) {
        // The mark's label stands in a band above the bars, never on them.
        const Rect box{left_, y_ + 18, right_ - left_, kChartHeight - 42};
        const double bottom = box.top + box.height;
        fill(box, kChartFace);
        const double tallest = c.bars.empty() ? 1 : *std::max_element(c.bars.begin(), c.bars.end());
        const double span = static_cast<double>(c.bars.size()) * static_cast<double>(c.barWidth);
        const double barWidth = box.width / static_cast<double>(std::max<std::size_t>(1, c.bars.size()));
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            const double h = tallest > 0 ? c.bars[i] / tallest * (box.height - 4) : 0;
            const auto k = static_cast<std::int64_t>(i);
            const bool mine = c.mark >= k * c.barWidth && c.mark < (k + 1) * c.barWidth;
            fill({box.left + static_cast<double>(i) * barWidth + 0.5, bottom - h, std::max(1.0, barWidth - 1),
                  h},
                 mine ? kPlayersBar : kBar);
        }
        const auto clampX = [&](double x, double w) {
            return std::clamp(x - w / 2, box.left, box.left + box.width - w);
        };
        if (span > 0) {
            const double mx = box.left + std::min(1.0, static_cast<double>(c.mark) / span) * box.width;
            markLine(mx, box.top, bottom);
            text(c.markLabel, kNote, kMark, clampX(mx, m_.width(kNote, c.markLabel)), y_ + 12);
        }
        for (const auto& label : c.axis) {
            const double lx =
                span > 0 ? box.left + static_cast<double>(label.value) / span * box.width : box.left;
            text(label.text, kNote, advisor::kNoteColour, clampX(lx, m_.width(kNote, label.text)),
                 bottom + 14);
        }
        y_ += kChartHeight;
    }

    // The baseline that centres a line of `font` in a band `height` high, as
    // the toolkits centre text: ascent and descent split about the middle.
    double centred(const FontSpec& font, double top, double height) {
        const double ascent = m_.ascent(font);
        return top + (height - (ascent + m_.descent(font))) / 2 + ascent;
    }

    std::vector<std::string> wrap(std::string_view s, const FontSpec& font) {
        return wrapProse(s, right_ - left_, [&](std::string_view g) { return m_.width(font, g); });
    }

    void text(std::string s, const FontSpec& font, Rgb colour, double x, double baseline) {
        ops.push_back(textOp(std::move(s), font, colour, x, baseline));
    }

    void fill(const Rect& box, Rgb colour) { ops.push_back(fillOp(box, colour)); }

    // A small button painted like the game's: a dark face, a warm rim, and a
    // lighter face when it is the one chosen; greyed when no press reaches it.
    void button(const Rect& box, std::string label, AdvisorAction action, bool chosen,
                bool disabled = false) {
        // Under the header: hidden there, and no press may reach it.
        if (box.top < clip_) return;
        const FontSpec font = song(9, true);
        DrawOp op;
        op.kind = DrawOp::Kind::Button;
        op.box = box;
        if (disabled) {
            op.colour = kChartFace;
            op.rim = Rgb{80, 66, 62};
            op.ink = Rgb{112, 108, 100};
        } else {
            op.colour = chosen ? Rgb{120, 70, 40} : Rgb{48, 36, 40};
            op.rim = chosen ? Rgb{240, 200, 120} : kRim;
            op.ink = chosen ? Rgb{255, 240, 200} : advisor::kTextColour;
        }
        op.font = font;
        op.x = box.left + (box.width - m_.width(font, label)) / 2;
        op.y = centred(font, box.top, box.height);
        op.text = std::move(label);
        op.action = action;
        op.chosen = chosen;
        op.disabled = disabled;
        ops.push_back(std::move(op));
    }

    TextMeasure& m_;
    double left_, right_, y_, scroll_;
    double clip_ = 0;
};

}  // namespace

AdvisorPanel layoutAdvisor(const advisor::AdvisorContent& content, AutoSpeed speed, double height,
                           double scroll, TextMeasure& measure) {
    Layout layout(measure, kAdvisorWidth, scroll);
    layout.ops.push_back(fillOp({0, 0, kAdvisorWidth, height}, kFace));
    // The header first, to learn how tall it is; it is drawn over the rows.
    DrawList header;
    const double headerHeight = std::min(height, layout.header(content, speed));
    std::swap(header, layout.ops);
    layout.ops.push_back(header.front());
    layout.startBelow(headerHeight);
    for (const Row& r : content.rows) layout.row(r, content);
    layout.ops.push_back(fillOp({0, 0, kAdvisorWidth, headerHeight}, kFace));
    layout.ops.insert(layout.ops.end(), header.begin() + 1, header.end());
    // Content taller than the panel: a thin bar inside the rim says where
    // the view is and that there is more.
    const double full = layout.contentHeight();
    const double trackTop = headerHeight + kScrollInset;
    if (full > height + 0.5 && height > trackTop + kScrollInset + kScrollThumb) {
        const double track = height - trackTop - kScrollInset;
        DrawOp bar = fillOp({kAdvisorWidth - kScrollRight, trackTop, kScrollWidth, track}, kChartFace);
        layout.ops.push_back(bar);
        const double seen = (height - headerHeight) / (full - headerHeight);
        const double thumb = std::max(kScrollThumb, track * seen);
        bar.box.top = trackTop + (track - thumb) * std::clamp(scroll / (full - height), 0.0, 1.0);
        bar.box.height = thumb;
        bar.colour = kRim;
        layout.ops.push_back(bar);
    }
    DrawOp rim;
    rim.kind = DrawOp::Kind::Frame;
    rim.box = {1, 1, kAdvisorWidth - 2, height - 2};
    rim.colour = kRim;
    rim.width = 2;
    layout.ops.push_back(rim);
    AdvisorPanel panel;
    panel.contentHeight = layout.contentHeight();
    panel.ops = std::move(layout.ops);
    panel.headerHeight = headerHeight;
    return panel;
}

double advisorHeight(double room, double contentHeight, AdvisorFit fit) {
    const double game = std::min<double>(kClientHeight, room);
    double height = game;
    if (fit == AdvisorFit::ContentHeight) height = std::min(room, std::max(game, std::ceil(contentHeight)));
    if (fit == AdvisorFit::WholeRoom) height = room;
    return std::max(1.0, std::round(height));
}

double clampScroll(double scroll, double contentHeight, double height) {
    return std::clamp(scroll, 0.0, std::max(0.0, std::ceil(contentHeight) - height));
}

}  // namespace furnace
