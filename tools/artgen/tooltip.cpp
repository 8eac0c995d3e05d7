// The item tooltip: strips of one semi-dark box that the game stacks from
// top to bottom, and the fixed description body of every piece.
#include <algorithm>
#include <string>
#include <vector>

#include "art.h"
#include "descriptions.h"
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

QImage body(int n) {
    const int h = drawnRect("zb", n).height();
    QImage img = strip(h);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(song(12));
    const std::vector<TooltipLine> lines = bodyLines(n);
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
