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
constexpr double kChartHeight = 120;
constexpr double kButtonHeight = 26;
constexpr double kLineHeight = 17;
constexpr double kNoteLineHeight = 14;

constexpr Rgb kFace{22, 18, 26};
constexpr Rgb kRim{150, 96, 60};
constexpr Rgb kRule{110, 80, 60};
constexpr Rgb kChartFace{34, 28, 38};
constexpr Rgb kBar{96, 124, 180};
constexpr Rgb kPlayersBar{247, 137, 137};
constexpr Rgb kMark{255, 220, 120};

constexpr FontSpec song(double points, bool bold = false) { return FontSpec{Face::Song, points, bold}; }
constexpr FontSpec kText = song(9);
constexpr FontSpec kNote = song(8.25);

class Layout {
public:
    Layout(TextMeasure& m, double width, double scroll)
        : m_(m), left_(kMargin), right_(width - kMargin), y_(kTop - scroll), scroll_(scroll) {}

    void speeds(AutoSpeed chosen) {
        text("自动加工速度", kText, advisor::kHeadingColour, left_, y_ + 15);
        double x = left_ + 92;
        for (const SpeedRow& s : kSpeeds) {
            button({x, y_, 48, 22}, std::string(s.label), s.action, s.speed == chosen);
            x += 54;
        }
        y_ += 32;
    }

    void row(const Row& r, const advisor::AdvisorContent& content) {
        switch (r.style) {
            case Style::Heading:
                y_ += 6;
                text(r.text, song(10.5, true), r.colour, left_, y_ + 14);
                fill({left_, y_ + 19, right_ - left_, 1}, kRule);
                y_ += 24;
                break;
            case Style::Subheading:
            case Style::Normal:
                labelled(r);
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
            case Style::Button:
                if (!content.suggestedBoosts) break;
                button({left_, y_ + 2, 120, kButtonHeight - 4}, "按建议放置", AdvisorAction::PlaceSuggested,
                       false, !content.placeable);
                y_ += kButtonHeight;
                break;
        }
    }

    double contentHeight() const { return y_ + scroll_ + 12; }
    DrawList ops;

private:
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
        const Rect box{left_, y_ + 4, right_ - left_, kChartHeight - 28};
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
            DrawOp line;
            line.kind = DrawOp::Kind::Line;
            line.x = line.x2 = mx;
            line.y = box.top;
            line.y2 = bottom;
            line.colour = kMark;
            line.width = 1.5;
            ops.push_back(std::move(line));
            text(c.markLabel, kNote, kMark, clampX(mx, m_.width(kNote, c.markLabel)), box.top + 11);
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
};

}  // namespace

AdvisorPanel layoutAdvisor(const advisor::AdvisorContent& content, AutoSpeed speed, double height,
                           double scroll, TextMeasure& measure) {
    Layout layout(measure, kAdvisorWidth, scroll);
    layout.ops.push_back(fillOp({0, 0, kAdvisorWidth, height}, kFace));
    layout.speeds(speed);
    for (const Row& r : content.rows) layout.row(r, content);
    // Content taller than the panel: a thin bar inside the rim says where
    // the view is and that there is more.
    const double full = layout.contentHeight();
    if (full > height + 0.5 && height > 2 * kScrollInset) {
        const double track = height - 2 * kScrollInset;
        DrawOp bar = fillOp({kAdvisorWidth - kScrollRight, kScrollInset, kScrollWidth, track}, kChartFace);
        layout.ops.push_back(bar);
        const double thumb = std::max(kScrollThumb, track * height / full);
        bar.box.top = kScrollInset + (track - thumb) * std::clamp(scroll / (full - height), 0.0, 1.0);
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
    return {std::move(layout.ops), layout.contentHeight()};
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
