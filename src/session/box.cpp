/*
 * Lays out modal boxes and the help as draw lists in logical pixels. Text is wrapped to a width
 * and placed as text ops; the content is then handed to Frame, which sizes the panel around the
 * content's height and draws the face, the rims, the title strip and a centred row of buttons.
 * layoutBox sizes a box to its widest wrapped line within the room. layoutHelp sets terms in a
 * column of their own and widens the help until it fits the room's height. keyCommand maps keys to
 * commands, and while a box is open it lets only the closing keys through.
 */
#include "session/box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "model/version.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {

constexpr Rgb kOutline{6, 5, 4};
constexpr Rgb kGold{214, 172, 96};
constexpr Rgb kGoldLight{250, 226, 160};
constexpr Rgb kGoldDark{112, 80, 38};
constexpr Rgb kPanel{30, 24, 22};
constexpr Rgb kStrip{120, 20, 16};
constexpr Rgb kText{232, 212, 166};
constexpr Rgb kHeading{232, 200, 96};
constexpr Rgb kTerm{250, 226, 160};
constexpr Rgb kNote{165, 165, 150};
constexpr Rgb kButtonFace{110, 40, 22};
constexpr Rgb kButtonInk{255, 226, 150};

constexpr FontSpec kTextFont{Face::Song, 9, false};
constexpr FontSpec kTitleFont{Face::Song, 10.5, true};
constexpr FontSpec kButtonFont{Face::Song, 9, true};

constexpr double kRim = 4;
constexpr double kStripHeight = 24;
constexpr double kMargin = 22;
constexpr double kGapAbove = 16;  // between the strip and the text
constexpr double kGapBelow = 12;  // between the last line (its leading included) and the buttons
constexpr double kLine = 18;
constexpr double kButtonHeight = 24;
constexpr double kOkWidth = 76;
constexpr double kButtonGap = 12;
constexpr double kNarrowest = 260;

// Our prose in lines no wider than `width`, as Chinese typesetting breaks it.
std::vector<std::string> wrapped(std::string_view text, double width, TextMeasure& measure,
                                 const FontSpec& font) {
    return wrapProse(text, width, [&](std::string_view g) { return measure.width(font, g); });
}

// The baseline that centres a line of `font` in a band.
double centred(TextMeasure& m, const FontSpec& font, double top, double height) {
    // The ascent and descent are centred together in the band, and the baseline sits one ascent
    // below their top. For example, with ascent 8, descent 2, top 4 and height 23, the baseline is
    // 4 + 6.5 + 8 = 18.5.
    return top + (height - m.ascent(font) - m.descent(font)) / 2 + m.ascent(font);
}

// A ring one pixel wide, `inset` from the edge of a panel `w` × `h`.
void ring(DrawList& out, double w, double h, double inset, Rgb colour) {
    // The top and bottom rows span the full width, and the side columns skip those rows so that no
    // pixel is filled twice.
    out.push_back(fillOp({inset, inset, w - 2 * inset, 1}, colour));
    out.push_back(fillOp({inset, h - inset - 1, w - 2 * inset, 1}, colour));
    out.push_back(fillOp({inset, inset + 1, 1, h - 2 * inset - 2}, colour));
    out.push_back(fillOp({w - inset - 1, inset + 1, 1, h - 2 * inset - 2}, colour));
}

double widest(const std::vector<std::string>& lines, TextMeasure& m, const FontSpec& font) {
    double most = 0;
    for (const auto& line : lines) most = std::max(most, m.width(font, line));
    return most;
}

// The panel around content `contentHeight` high: the face, the rim, the
// title's strip and the buttons. The content goes at `contentTop()`.
class Frame {
public:
    Frame(std::string_view title, double width, TextMeasure& m) : m_(m), title_(title) {
        // The width is never below kNarrowest and is rounded up to a whole pixel, so later
        // centring and flooring work on whole pixels.
        box_.width = std::ceil(std::max(kNarrowest, width));
    }
    static double contentTop() { return kRim + kStripHeight + kGapAbove; }
    double width() const { return box_.width; }

    // Call this once only: it moves box_ out. For two lines (contentHeight 36), contentTop is 4 +
    // 24 + 16 = 44, buttonsTop is ceil(44 + 36 + 12) = 92, and the height is 92 + 24 + 16 = 132.
    BoxPanel close(DrawList content, double contentHeight, const std::vector<std::string>& more) {
        const double w = box_.width;
        const double buttonsTop = std::ceil(contentTop() + contentHeight + kGapBelow);
        box_.height = buttonsTop + kButtonHeight + kGapAbove;
        const double h = box_.height;
        DrawList& out = box_.ops;
        out.push_back(fillOp({0, 0, w, h}, kPanel));
        // The four one-pixel rings at insets 0 to 3 fill exactly the kRim-wide border.
        ring(out, w, h, 0, kOutline);
        ring(out, w, h, 1, kGold);
        ring(out, w, h, 2, kGoldDark);
        ring(out, w, h, 3, kOutline);
        // This overdraws the top row of the gold ring with the light gold, which lights the rim
        // from above.
        out.push_back(fillOp({1, 1, w - 2, 1}, kGoldLight));
        // The strip stops one pixel short, and that last row becomes a dark gold rule.
        out.push_back(fillOp({kRim, kRim, w - 2 * kRim, kStripHeight - 1}, kStrip));
        out.push_back(fillOp({kRim, kRim + kStripHeight - 1, w - 2 * kRim, 1}, kGoldDark));
        out.push_back(textOp(title_, kTitleFont, kButtonInk, (w - m_.width(kTitleFont, title_)) / 2,
                             centred(m_, kTitleFont, kRim, kStripHeight - 1)));
        for (DrawOp& op : content) out.push_back(std::move(op));

        // 确定 has a fixed width, while every other label gets its text width, rounded up, plus 24
        // for padding.
        std::vector<std::pair<std::string, double>> buttons{{"确定", kOkWidth}};
        for (const auto& label : more)
            buttons.emplace_back(label, std::ceil(m_.width(kButtonFont, label)) + 24);
        // The list always holds 确定, so size() - 1 cannot wrap. With one extra 64 wide, all is 12 +
        // 76 + 64 = 152, and in a 260-wide box x starts at floor(108 / 2) = 54.
        double all = kButtonGap * static_cast<double>(buttons.size() - 1);
        for (const auto& b : buttons) all += b.second;
        double x = std::floor((w - all) / 2);
        for (auto& [label, width] : buttons) {
            DrawOp op;
            op.kind = DrawOp::Kind::Button;
            op.box = {x, buttonsTop, width, kButtonHeight};
            op.colour = kButtonFace;
            op.rim = kGold;
            op.ink = kButtonInk;
            op.font = kButtonFont;
            op.x = x + (width - m_.width(kButtonFont, label)) / 2;
            op.y = centred(m_, kButtonFont, buttonsTop, kButtonHeight);
            op.text = std::move(label);
            // The rectangles are kept in the same order as the labels, so a front end can tell
            // which button was hit by its index.
            box_.buttons.push_back(op.box);
            out.push_back(std::move(op));
            x += width + kButtonGap;
        }
        return std::move(box_);
    }

private:
    TextMeasure& m_;
    std::string title_;
    BoxPanel box_;
};

// The help, block by block: headings, and terms with what they mean.
struct HelpItem {
    enum class Is { Heading, Term, Plain, Note } is;
    std::string term;
    std::string text;
};

// The fixed text comes first, then the key, touch and menu lines that the front end's facts call
// for; the version note is added last in every case.
std::vector<HelpItem> helpItems(const HelpFacts& facts) {
    using Is = HelpItem::Is;
    std::vector<HelpItem> items{
        {Is::Heading, "", "怎么玩"},
        {Is::Plain, "", "单击欢迎文字，选一个职业，再单击加工炉列表中的一件装备。"},
        {Is::Term, "加工", "每次加工提升一级，失败可能掉级。自动加工一直加工到 +10 或 +15。"},
        {Is::Term, "打孔",
         "右边的打孔炉为装备打孔，用 + 和 − 放置三级幻想之星提高成功率；失败可能爆掉装备。"},
        {Is::Term, "查询", "材料查询、打孔查询：到现在一共花了多少。× 重新开始。"},
        {Is::Term, "孔数", "物品说明下方的“孔数 0/7”是镶了宝石的孔数和孔数；这里不镶嵌，前一个数总是 0。"},
        {Is::Heading, "", "赔率顾问"},
        {Is::Plain, "",
         "在游戏旁边给出当前装备的准确赔率：成功率、到 +10 和 +15 "
         "的花费、打孔的方案、在预算内达到目标的机会和"
         "你的运气。点一节的标题收起或展开这一节。"},
        {Is::Term, "价格", "万年玄石、幻想之星和材料在你的市场上的金币价，顾问都按它算。"},
        {Is::Term, "万、亿", "写成 367.1 万金币、1.2 亿金币；消耗统计窗口仍以千金币计。"},
        {Is::Term, "预算", "在预算内达到目标（等级和孔数）的机会，五成、九成把握要多少预算。"},
        {Is::Term, "游戏结束",
         "这件和还剩的装备全在打到目标孔数前爆掉的机会。“结束≤10%”“结束≤1%”换成把它压到 10%、1% "
         "以下最省的方案。"},
        {Is::Term, "本次爆掉", "这一次打孔爆掉装备的概率，不是这一孔最终爆掉装备的概率。"},
        {Is::Term, "运气",
         "“比 X% 的玩家运气好”里的 X 是用的次数比你多的玩家的比例，再加上和你正好一样多的玩家的一半。"},
        {Is::Heading, "", "操作"},
    };
    if (facts.keyboard) {
        items.push_back({Is::Term, "F1", "帮助"});
        items.push_back({Is::Term, "F2", "显示或隐藏赔率顾问"});
    }
    if (facts.touch) {
        items.push_back({Is::Term, "缩放",
                         "双指张合缩放画面，放大后单指拖动；在空白处双击放大，再双击或点“全图”看整个画面。"});
        items.push_back({Is::Term, "按住", "按住 + 或 − 连续增减三级幻想之星。"});
    }
    // Without a menu, the help points to the buttons above the game instead of the right-click.
    if (facts.menu) {
        items.push_back({Is::Term, "右键", "菜单：赔率顾问、赔率报告、帮助"});
    } else {
        items.push_back({Is::Plain, "", "游戏上方的“帮助”和“赔率顾问”按钮打开本帮助，显示或隐藏赔率顾问。"});
    }
    items.push_back({Is::Note, "", "版本 " + std::string(kVersion)});
    return items;
}

}  // namespace

BoxPanel layoutBox(std::string_view title, std::string_view text, TextMeasure& measure, BoxAlign align,
                   const std::vector<std::string>& more, double room) {
    // This is the widest the text may run, rim margins excluded: with room 468, lines wrap at 424.
    const double most = std::min(room, kBoxWidest) - 2 * kMargin;
    const auto lines = wrapped(text, most, measure, kTextFont);
    // The box is only as wide as its widest line, but at least kNarrowest. Centred lines are
    // therefore centred within the inner width, which can be wider than any of them.
    Frame frame(title, widest(lines, measure, kTextFont) + 2 * kMargin, measure);
    const double inner = frame.width() - 2 * kMargin;
    DrawList content;
    double baseline = Frame::contentTop() + measure.ascent(kTextFont);
    for (const auto& line : lines) {
        double x = kMargin;
        if (align == BoxAlign::Centre) x += (inner - measure.width(kTextFont, line)) / 2;
        // Empty lines, such as those from doubled line feeds, still take their kLine but draw
        // nothing.
        if (!line.empty()) content.push_back(textOp(line, kTextFont, kText, x, baseline));
        baseline += kLine;
    }
    // A whole line's height each, not the font's: the box is then the same
    // size in every front end's fonts.
    const double height = static_cast<double>(lines.size()) * kLine;
    return frame.close(std::move(content), height, more);
}

namespace {

// The help laid out `width` wide.
BoxPanel helpAt(const HelpFacts& facts, TextMeasure& m, double width) {
    using Is = HelpItem::Is;
    constexpr FontSpec kHeadingFont{Face::Song, 10.5, true};
    constexpr FontSpec kNoteFont{Face::Song, 8.25, false};
    constexpr double kItemGap = 4;
    const auto items = helpItems(facts);
    const double left = kMargin, right = width - kMargin;
    // Terms stand in a column of their own, their meanings beside them.
    double termColumn = 0;
    // The column is as wide as the widest term plus a 12-pixel gap, rounded up, so every meaning
    // starts at the same x.
    for (const auto& item : items) {
        if (item.is == Is::Term) termColumn = std::max(termColumn, m.width(kTextFont, item.term));
    }
    termColumn = std::ceil(termColumn) + 12;

    DrawList content;
    double y = Frame::contentTop();
    const double ascent = m.ascent(kTextFont);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HelpItem& item = items[i];
        switch (item.is) {
            case Is::Heading:
                // Every heading but the first gets 8 more above it. Its rule lies 20 below its
                // top, and the text after it starts 27 below.
                if (i > 0) y += 8;
                content.push_back(
                    textOp(item.text, kHeadingFont, kHeading, left, y + m.ascent(kHeadingFont)));
                content.push_back(fillOp({left, std::round(y + 20), right - left, 1}, kGoldDark));
                y += 27;
                break;
            case Is::Term:
            case Is::Plain:
            case Is::Note: {
                const bool term = item.is == Is::Term;
                const FontSpec& font = item.is == Is::Note ? kNoteFont : kTextFont;
                // The version note stands 8 further apart from the block above it.
                if (item.is == Is::Note) y += 8;
                if (term) content.push_back(textOp(item.term, kTextFont, kTerm, left, y + ascent));
                const double x = term ? left + termColumn : left;
                // Meanings wrap in the width left beside the term column, while plain text and the
                // note use the full inner width.
                const auto lines = wrapped(item.text, right - x, m, font);
                for (const auto& line : lines) {
                    content.push_back(textOp(line, font, item.is == Is::Note ? kNote : kText, x, y + ascent));
                    y += kLine;
                }
                y += kItemGap;
                break;
            }
        }
    }
    Frame frame("帮助", width, m);
    // The gap after the last item is taken off, so the content ends at its last line, measured
    // from contentTop where y began.
    return frame.close(std::move(content), y - kItemGap - Frame::contentTop(), {});
}

}  // namespace

BoxPanel layoutHelp(const HelpFacts& facts, TextMeasure& measure, double room, double roomHeight) {
    // A screen too short for the help gets it wider, in fewer lines, where
    // it is wide enough.
    double width = std::max(kNarrowest, std::min(room, kBoxWidest));
    BoxPanel help = helpAt(facts, measure, width);
    // The help widens 48 at a time until it fits or reaches the room; if the room is under
    // kNarrowest, no widening happens. For example, with room 600 the widths tried are 468, 516,
    // 564 and 600.
    while (help.height > roomHeight && width < room) {
        width = std::min(room, width + 48);
        help = helpAt(facts, measure, width);
    }
    return help;
}

KeyCommand keyCommand(Key key, bool boxOpen) {
    // While a box is up, F1 and F2 are ignored, so help cannot open over a box and the advisor
    // cannot be toggled behind it.
    if (boxOpen) return key == Key::Return || key == Key::Escape ? KeyCommand::CloseBox : KeyCommand::None;
    switch (key) {
        case Key::F1:
            return KeyCommand::Help;
        case Key::F2:
            return KeyCommand::ToggleAdvisor;
        default:
            return KeyCommand::None;
    }
}

}  // namespace furnace
