// The item tooltip: strips of one semi-dark box that the game stacks from
// top to bottom, and the fixed description body of every piece.
#include <algorithm>
#include <string>
#include <vector>

#include "art.h"
#include "layout.h"
#include "model/catalogue.h"
#include "style.h"

namespace furnace::art {
namespace {

constexpr int kTextLeft = 13;  // the name label's left within the column
constexpr int kRowPitch = 16;

// Every strip shares the fill and the two side rims, so stacked strips read
// as one box.
QImage strip(int h) {
    constexpr int kWidth = 213;
    QImage img = opaqueImage(kWidth, h, kTipFill);
    QPainter p(&img);
    p.fillRect(QRect(0, 0, 1, h), qc(kTipEdge));
    p.fillRect(QRect(kWidth - 1, 0, 1, h), qc(kTipEdge));
    p.fillRect(QRect(1, 0, 1, h), QColor(44, 38, 46));
    p.fillRect(QRect(kWidth - 2, 0, 1, h), QColor(44, 38, 46));
    return img;
}

// The top or bottom border: a gold line with small corner ornaments.
QImage border(bool top) {
    QImage img = strip(7);
    QPainter p(&img);
    const int edge = top ? 0 : 6, inner = top ? 1 : 5, step = top ? 1 : -1;
    p.fillRect(QRect(0, edge, 213, 1), qc(kTipEdge));
    p.fillRect(QRect(1, inner, 211, 1), QColor(70, 60, 50));
    // Gold corner brackets.
    const int vTop = top ? inner : inner - 3;
    for (const int x : {2, 206}) p.fillRect(QRect(x, inner, 5, 1), qc(kGold));
    for (const int x : {2, 210}) p.fillRect(QRect(x, vTop, 1, 4), qc(kGold));
    // A small diamond in the middle of the rim.
    for (int k = 0; k < 3; ++k)
        p.fillRect(QRect(106 - (2 - k), edge + step * k, 2 * (2 - k) + 1, 1), qc(kGoldLight));
    return img;
}

void caption(QPainter& p, int top, int height, const QString& text, QColor colour) {
    p.setFont(song(12));
    p.setPen(colour);
    p.drawText(QRect(kTextLeft, top, 120, height), Qt::AlignLeft | Qt::AlignVCenter, text);
}

QImage levelRow(int n) {
    const QSize size = drawnRect("jg", n).size();
    QImage img = strip(size.height());
    QPainter p(&img);
    caption(p, 1, 16, QStringLiteral("加工等级"), QColor(150, 190, 255));
    constexpr int kPerRow = 9;
    for (int k = 0; k < n; ++k) {
        const int row = k / kPerRow, col = k % kPerRow;
        gem(p, QRectF(66 + 13 * col, 3 + 19 * row, 10, 11), QColor(60, 120, 255));
    }
    return img;
}

QImage holeRow(int n) {
    QImage img = strip(drawnRect("ks", n).height());
    QPainter p(&img);
    caption(p, 1, 17, QStringLiteral("孔数"), QColor(235, 235, 235));
    for (int k = 0; k < n; ++k) gem(p, QRectF(42 + 14 * k, 4, 10, 11), QColor(225, 230, 245));
    return img;
}

QImage heading(bool processing, bool punching) {
    QImage img = strip(19);
    QPainter p(&img);
    caption(p, 1, 17, QStringLiteral("隐藏属性"), QColor(255, 215, 110));
    int x = 66;
    if (processing) {
        gem(p, QRectF(x, 4, 10, 11), QColor(170, 80, 255));
        x += 14;
    }
    if (punching) gem(p, QRectF(x, 4, 10, 11), QColor(255, 205, 30));
    return img;
}

// The box behind a two-line hidden-attribute text, which starts 4 pixels
// down: its rim runs along the picture's last row, below the second line.
QImage blankBox(int h) {
    QImage img = strip(h);
    QPainter p(&img);
    p.setPen(QColor(90, 78, 60));
    p.drawRect(QRect(6, 1, 200, h - 2));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(QRect(7, 2, 198, h - 4));
    return img;
}

struct Line {
    std::string text;
    QColor colour;
};

const char* kindOf(int n) {
    switch (n) {
        case 1:
        case 5:
            return "法杖";
        case 9:
            return "长柄兵器";
        case 13:
            return "投掷兵器";
        case 17:
            return "长剑";
        case 21:
            return "盾牌";
        default:
            break;
    }
    if (n % 4 == 0) return "鞋子";
    if (n % 4 == 2) return "头盔";
    return "衣服";
}

// The description lines after the name and kind; values are the
// simulator's own.
std::vector<Line> details(int n) {
    const QColor white(235, 235, 235), quality(255, 160, 60), need(240, 220, 120), who(200, 200, 170);
    const QColor base(110, 225, 110), extra(120, 175, 255);
    const auto professions = [n]() -> std::string {
        if (n % 4 == 0) return "职业：术士 药师 战士 刺客 剑客";
        if (n == 1 || n == 5) return "职业：术士 药师";
        return "职业：" + std::string(professionWord(professionOf(n)));
    };
    std::vector<Line> lines = {{"品质：传说", quality}};
    const auto add = [&lines](std::string t, QColor c) { lines.push_back({std::move(t), c}); };
    if (n == 1 || n == 5) {
        add("耐久度：150/150", white);
        add("重量：12", white);
        add("需要等级：70", need);
        add(professions(), who);
        add("物理攻击：112-138", base);
        add("魔法攻击：486-552", base);
        add("智力 +38", base);
        add("精神 +26", base);
        add("法术暴击 +6%", extra);
        add("施法速度 +10%", extra);
    } else if (n % 4 == 0) {
        add("耐久度：80/80", white);
        add("重量：5", white);
        add("需要等级：60", need);
        add(professions(), who);
        add("物理防御：64", base);
        add("魔法防御：58", base);
        add("移动速度 +12%", extra);
    } else if (n == 9 || n == 13 || n == 17) {
        const bool heavy = n == 9;
        add(heavy ? "耐久度：180/180" : "耐久度：140/140", white);
        add(heavy ? "重量：24" : (n == 13 ? "重量：9" : "重量：16"), white);
        add("需要等级：70", need);
        add(professions(), who);
        add(heavy ? "物理攻击：520-610" : (n == 13 ? "物理攻击：410-470" : "物理攻击：455-530"), base);
        add(heavy ? "力量 +36" : "敏捷 +34", base);
        add(heavy ? "体质 +20" : "力量 +18", base);
        add(n == 13 ? "攻击距离 +2" : "暴击 +5%", extra);
        if (n == 13) add("攻击速度 +8%", extra);
    } else if (n == 21) {
        add("耐久度：160/160", white);
        add("重量：14", white);
        add("需要等级：70", need);
        add(professions(), who);
        add("物理防御：236", base);
        add("魔法防御：148", base);
        add("格挡 +9%", base);
        add("反伤 +4%", extra);
    } else if (n % 4 == 2) {
        const int k = professionOf(n);
        add("耐久度：90/90", white);
        add("重量：" + std::to_string(5 + k), white);
        add("需要等级：66", need);
        add(professions(), who);
        add("物理防御：" + std::to_string(70 + 18 * k), base);
        add("魔法防御：" + std::to_string(180 - 14 * k), base);
        add(k <= 2 ? "智力 +22" : (k == 3 ? "体质 +24" : "敏捷 +22"), base);
        add("生命上限 +" + std::to_string(260 + 40 * k), extra);
    } else {
        const int k = professionOf(n);
        add("耐久度：120/120", white);
        add("重量：" + std::to_string(8 + 3 * k), white);
        add("需要等级：68", need);
        add(professions(), who);
        add("物理防御：" + std::to_string(110 + 30 * k), base);
        add("魔法防御：" + std::to_string(260 - 22 * k), base);
        add(k <= 2 ? "智力 +30" : (k == 3 ? "体质 +32" : "敏捷 +30"), base);
        add(k <= 2 ? "法力上限 +480" : "生命上限 +520", extra);
        if (std::string_view(pieceName(n)).find("（男）") != std::string_view::npos)
            add("性别要求：男", need);
    }
    return lines;
}

QImage body(int n) {
    const int h = drawnRect("zb", n).height();
    QImage img = strip(h);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(song(12));
    std::vector<Line> lines = {{std::string(pieceName(n)), QColor(238, 237, 191)},
                               {kindOf(n), QColor(255, 255, 255)}};
    for (Line& l : details(n)) lines.push_back(std::move(l));
    // Every line is drawn: a body that is short for its lines sets them closer.
    const int pitch = std::min(kRowPitch, (h - 6) / static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        p.setPen(lines[i].colour);
        p.drawText(QRect(kTextLeft, 3 + pitch * static_cast<int>(i), 195, 14),
                   Qt::AlignLeft | Qt::AlignVCenter, qs(lines[i].text));
    }
    return img;
}

}  // namespace

void addTooltip(Sheet& sheet) {
    sheet["shang.png"] = border(true);
    sheet["xia.png"] = border(false);
    for (int n = 1; n <= 15; ++n) sheet["jg" + std::to_string(n) + ".png"] = levelRow(n);
    for (int n = 1; n <= 7; ++n) sheet["ks" + std::to_string(n) + ".png"] = holeRow(n);
    sheet["jgycbz.png"] = heading(true, false);
    sheet["dkycbz.png"] = heading(false, true);
    sheet["sycbz.png"] = heading(true, true);
    // One blank row and one blank box serve several controls each.
    const QImage row = strip(drawnRect("kg").height());
    for (const char* name : {"kg", "kgg", "ksk", "dmz"}) sheet[std::string(name) + ".png"] = row;
    const QImage box = blankBox(drawnRect("jgyck").height());
    for (const char* name : {"jgyck", "dkyck"}) sheet[std::string(name) + ".png"] = box;
    // The shoes of every profession and the staff of professions 1 and 2
    // are one and the same piece, with one picture.
    for (int n = 1; n <= 21; ++n) {
        const int same = n % 4 == 0 ? 4 : (n == 5 ? 1 : n);
        sheet["zb" + std::to_string(n) + ".png"] =
            same == n ? body(n) : sheet.at("zb" + std::to_string(same) + ".png");
    }
}

}  // namespace furnace::art
