// The equipment list: each piece's entry, its icon and name on the dark
// equipment area, and the same entry highlighted.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <string>

#include "art.h"
#include "icons.h"
#include "layout.h"
#include "model/catalogue.h"
#include "style.h"

namespace furnace::art {
namespace {

// Maps a piece number to the base colour that `itemIcon` passes to every shape painter. Numbers 1
// and 5 share a colour. Any number without its own case gets the default, which includes every
// multiple of 4 from 4 to 20.
QColor tone(int n) {
    switch (n) {
        case 1:
        case 5:
            return {110, 190, 255};
        case 2:
            return {150, 90, 210};
        case 3:
            return {70, 80, 170};
        case 6:
            return {60, 170, 150};
        case 7:
            return {120, 200, 215};
        case 9:
            return {170, 190, 220};
        case 10:
            return {210, 80, 40};
        case 11:
            return {215, 145, 45};
        case 13:
            return {235, 190, 60};
        case 14:
            return {110, 100, 135};
        case 15:
            return {95, 55, 120};
        case 17:
            return {200, 210, 225};
        case 18:
            return {235, 215, 140};
        case 19:
            return {190, 45, 35};
        case 21:
            return {160, 70, 210};
        default:
            return {175, 125, 55};  // the shoes
    }
}

// Each point is a pair of fractions of `r`, so one outline serves any slot size. For example, with
// `r` = (10, 20, 40, 40), the point (0.5, 0.25) lands at (30, 30). The first point starts the
// path, the rest join it with lines, and the path is closed back to the start.
QPainterPath poly(QRectF r, std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& f : pts) {
        const QPointF pt(r.left() + r.width() * f.x(), r.top() + r.height() * f.y());
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Shades a path with a diagonal gradient across its bounding box, lightest at the top left and
// darkest at the bottom right, with a thin, much darker outline. The pen and brush stay set on the
// painter afterwards, so callers that draw lines next set their own pen.
void fillShape(QPainter& p, const QPainterPath& path, QColor c) {
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, c.lighter(165));
    g.setColorAt(0.55, c);
    g.setColorAt(1, c.darker(260));
    p.setPen(QPen(c.darker(420), 1));
    p.setBrush(g);
    p.drawPath(path);
}

// The glow reaches 2.2 times `rad`: white at the centre, the given colour a quarter of the way
// out, and transparent at the rim. For example, `rad` 1.6 gives a 3.52 px radius.
void glowOrb(QPainter& p, QPointF c, double rad, QColor col) {
    QRadialGradient g(c, rad * 2.2);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(0.25, col);
    g.setColorAt(1, QColor(col.red(), col.green(), col.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, rad * 2.2, rad * 2.2);
}

// Maps one fractional point into `r` the same way `poly` does.
QPointF at(QRectF r, double x, double y) { return {r.left() + r.width() * x, r.top() + r.height() * y}; }

// The shaft is drawn twice along the same line: first wide and dark, then narrower and lighter.
// The dark stroke shows as an outline, so reversing the order would hide the light core. The gold
// head and an orb in the piece's colour sit at the upper end.
void staff(QPainter& p, QRectF r, QColor c) {
    p.setPen(QPen(QColor(40, 22, 10), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.16, 0.92), at(r, 0.70, 0.30));
    p.setPen(QPen(QColor(150, 96, 50), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.16, 0.92), at(r, 0.70, 0.30));
    fillShape(p, poly(r, {{0.56, 0.30}, {0.66, 0.14}, {0.78, 0.22}, {0.86, 0.40}, {0.70, 0.44}}),
              QColor(210, 170, 80));
    glowOrb(p, at(r, 0.72, 0.28), r.width() * 0.09, c);
}

// The crest depends on the number: 18 gets a plume, 6 and 10 get a crown, and any other number
// gets a spike in a lighter tone. The crest is drawn first so that the dome covers its base.
void helmet(QPainter& p, QRectF r, QColor c, int n) {
    if (n == 18) {  // a plume of light feathers
        fillShape(p, poly(r, {{0.50, 0.30}, {0.62, 0.02}, {0.86, 0.06}, {0.64, 0.34}}),
                  QColor(250, 245, 220));
    } else if (n == 6 || n == 10) {  // crowns
        fillShape(p,
                  poly(r, {{0.22, 0.36},
                           {0.30, 0.10},
                           {0.40, 0.28},
                           {0.50, 0.06},
                           {0.60, 0.28},
                           {0.70, 0.10},
                           {0.78, 0.36}}),
                  QColor(225, 180, 70));
    } else {
        fillShape(p, poly(r, {{0.44, 0.22}, {0.50, 0.02}, {0.56, 0.22}}), c.lighter(140));
    }
    // One curve arches from the left cheek over to the right cheek. Straight lines then run down
    // and in, cutting a face opening between x 0.38 and 0.62.
    QPainterPath dome;
    dome.moveTo(at(r, 0.16, 0.70));
    dome.cubicTo(at(r, 0.12, 0.14), at(r, 0.88, 0.14), at(r, 0.84, 0.70));
    dome.lineTo(at(r, 0.72, 0.90));
    dome.lineTo(at(r, 0.62, 0.66));
    dome.lineTo(at(r, 0.38, 0.66));
    dome.lineTo(at(r, 0.28, 0.90));
    dome.closeSubpath();
    fillShape(p, dome, c);
    // The visor slit and the gold ridge are drawn over the filled dome, so they stay visible.
    p.setPen(QPen(QColor(10, 8, 8), 2));
    p.drawLine(at(r, 0.30, 0.52), at(r, 0.70, 0.52));
    p.setPen(QPen(QColor(230, 190, 90), 1.2));
    p.drawLine(at(r, 0.50, 0.24), at(r, 0.50, 0.46));
}

// A ten-point tunic outline with sleeves, then a gold belt and two dark lines that meet at (0.5,
// 0.30) to form a V-neck.
void garment(QPainter& p, QRectF r, QColor c) {
    fillShape(p,
              poly(r, {{0.36, 0.10},
                       {0.64, 0.10},
                       {0.92, 0.30},
                       {0.84, 0.52},
                       {0.72, 0.44},
                       {0.78, 0.94},
                       {0.22, 0.94},
                       {0.28, 0.44},
                       {0.16, 0.52},
                       {0.08, 0.30}}),
              c);
    p.setPen(QPen(QColor(230, 190, 90), 1.6));
    p.drawLine(at(r, 0.29, 0.56), at(r, 0.71, 0.56));
    p.setPen(QPen(QColor(20, 14, 12), 1.2));
    p.drawLine(at(r, 0.40, 0.10), at(r, 0.50, 0.30));
    p.drawLine(at(r, 0.60, 0.10), at(r, 0.50, 0.30));
}

// The boot outline, then a gold band near the top and a dark sole line along the bottom.
void boot(QPainter& p, QRectF r, QColor c) {
    fillShape(p,
              poly(r, {{0.30, 0.08},
                       {0.62, 0.08},
                       {0.62, 0.60},
                       {0.90, 0.72},
                       {0.92, 0.90},
                       {0.24, 0.90},
                       {0.26, 0.60}}),
              c);
    p.setPen(QPen(QColor(235, 200, 100), 1.6));
    p.drawLine(at(r, 0.29, 0.22), at(r, 0.63, 0.22));
    p.setPen(QPen(QColor(30, 18, 10), 2));
    p.drawLine(at(r, 0.24, 0.88), at(r, 0.92, 0.88));
}

// The shaft uses the same two-stroke outline trick as `staff`. A point is added at the shaft's
// upper end (0.80, 0.16), and a crescent blade is built from two curves meeting at its tips.
void polearm(QPainter& p, QRectF r, QColor c) {
    p.setPen(QPen(QColor(40, 22, 10), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.10, 0.94), at(r, 0.80, 0.16));
    p.setPen(QPen(QColor(120, 40, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.10, 0.94), at(r, 0.80, 0.16));
    fillShape(p, poly(r, {{0.80, 0.16}, {0.96, 0.02}, {0.86, 0.24}}), c);
    QPainterPath moon;
    moon.moveTo(at(r, 0.58, 0.36));
    moon.cubicTo(at(r, 0.90, 0.40), at(r, 0.92, 0.70), at(r, 0.86, 0.80));
    moon.cubicTo(at(r, 0.80, 0.60), at(r, 0.72, 0.50), at(r, 0.64, 0.46));
    moon.closeSubpath();
    fillShape(p, moon, c);
}

// `OddEvenFill` turns the inner circle into a hole in the toothed disc. For a 32 px wide `r`, the
// outer radius is 14.08 and the hole's radius is 7.68. The brush is cleared before the last circle
// because `fillShape` leaves its gradient set.
void chakram(QPainter& p, QRectF r, QColor c) {
    QPainterPath ring;
    const QPointF centre = r.center();
    const double outer = r.width() * 0.44, inner = r.width() * 0.24;
    ring.addPath(zigzagPolygon(centre, 16, outer, outer * 0.78, 0));
    ring.addEllipse(centre, inner, inner);
    ring.setFillRule(Qt::OddEvenFill);
    fillShape(p, ring, c);
    p.setPen(QPen(QColor(120, 60, 20), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, inner + 2.5, inner + 2.5);
}

// The blade, then the guard, then the grip. The pommel glow has a fixed radius of 1.6 rather than
// a fraction of `r`, so it does not grow with the slot.
void sword(QPainter& p, QRectF r, QColor c) {
    fillShape(p, poly(r, {{0.34, 0.60}, {0.84, 0.08}, {0.92, 0.16}, {0.42, 0.68}}), c);
    p.setPen(QPen(QColor(200, 160, 70), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.22, 0.50), at(r, 0.52, 0.80));
    p.setPen(QPen(QColor(120, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.30, 0.72), at(r, 0.14, 0.88));
    glowOrb(p, at(r, 0.12, 0.90), 1.6, QColor(255, 80, 60));
}

// The same outline is filled twice. The outer copy is gold. The inner copy uses a rectangle inset
// 8% at the sides, 7% at the top and 8% at the bottom, and is filled in the piece's colour, which
// leaves a gold rim showing.
void shield(QPainter& p, QRectF r, QColor c) {
    QPainterPath s;
    s.moveTo(at(r, 0.14, 0.12));
    s.lineTo(at(r, 0.86, 0.12));
    s.cubicTo(at(r, 0.88, 0.56), at(r, 0.70, 0.80), at(r, 0.50, 0.96));
    s.cubicTo(at(r, 0.30, 0.80), at(r, 0.12, 0.56), at(r, 0.14, 0.12));
    fillShape(p, s, QColor(220, 180, 80));
    const QRectF inner =
        r.adjusted(r.width() * 0.08, r.height() * 0.07, -r.width() * 0.08, -r.height() * 0.08);
    QPainterPath in;
    in.moveTo(at(inner, 0.14, 0.12));
    in.lineTo(at(inner, 0.86, 0.12));
    in.cubicTo(at(inner, 0.88, 0.56), at(inner, 0.70, 0.80), at(inner, 0.50, 0.96));
    in.cubicTo(at(inner, 0.30, 0.80), at(inner, 0.12, 0.56), at(inner, 0.14, 0.12));
    fillShape(p, in, c);
    // A violet flame on the field.
    fillShape(p,
              poly(r, {{0.50, 0.24}, {0.62, 0.46}, {0.58, 0.62}, {0.50, 0.70}, {0.42, 0.62}, {0.38, 0.46}}),
              QColor(255, 150, 255));
}

}  // namespace

// Specific numbers are tested before the remainder rules, so they win. For example, 9 gives a
// polearm even though 9 % 4 == 1 would give a garment, 6 gives a helmet with a crown, and 8 gives
// a boot in the default colour. `save`/`restore` return the caller's painter state unchanged.
void itemIcon(QPainter& p, QRectF r, int n) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = tone(n);
    if (n == 1 || n == 5)
        staff(p, r, c);
    else if (n == 9)
        polearm(p, r, c);
    else if (n == 13)
        chakram(p, r, c);
    else if (n == 17)
        sword(p, r, c);
    else if (n == 21)
        shield(p, r, c);
    else if (n % 4 == 0)
        boot(p, r, c);
    else if (n % 4 == 2)
        helmet(p, r, c, n);
    else
        garment(p, r, c);
    p.restore();
}

namespace {

// Draws the piece's name from the catalogue, left-aligned and vertically centred, with a dark
// translucent outline.
void nameText(QPainter& p, QRect r, int n, QColor colour) {
    p.setFont(song(14));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    outlinedText(p, r, Qt::AlignLeft | Qt::AlignVCenter, qs(pieceName(n)), colour, QColor(0, 0, 0, 200));
}

// The size comes from the control's drawn rectangle, so the picture always matches its control.
// The 36 px slot sits at (2, 2), and the icon is inset 2 px inside it, giving 32 px. The name
// starts at x 46. A gold underline fades to transparent from x 42 to the right edge, on the
// second-to-last row.
QImage entry(int n) {
    const QSize size = drawnRect("xzb", n).size();
    QImage img = opaqueImage(size.width(), size.height(), kWell);
    QPainter p(&img);
    const QRect slot(2, 2, 36, 36);
    flatBox(p, slot, kSlotFill, kSlotEdge);
    itemIcon(p, QRectF(slot).adjusted(2, 2, -2, -2), n);
    nameText(p, QRect(46, 0, size.width() - 46, size.height()), n, QColor(236, 226, 190));
    QLinearGradient line(40, 0, size.width(), 0);
    line.setColorAt(0, qc(kGoldDark, 160));
    line.setColorAt(1, qc(kGoldDark, 0));
    p.fillRect(QRect(42, size.height() - 2, size.width() - 42, 1), line);
    return img;
}

// `drawRect` with a 1 px pen covers one pixel past the rectangle's width and height, so the
// rectangles are shrunk by one to stay inside the image. The slot is centred vertically: a height
// of 40 puts it at y 3.
QImage highlighted(int n) {
    const QSize size = drawnRect("xzzb", n).size();
    QImage img = opaqueImage(size.width(), size.height(), kWell);
    QPainter p(&img);
    QLinearGradient fill(0, 0, size.width(), 0);
    fill.setColorAt(0, QColor(120, 78, 24));
    fill.setColorAt(0.6, QColor(62, 40, 14));
    fill.setColorAt(1, QColor(28, 20, 10));
    p.fillRect(area(img), fill);
    p.setPen(qc(kGoldLight));
    p.drawRect(area(img).adjusted(0, 0, -1, -1));
    p.setPen(QColor(255, 200, 90, 110));
    p.drawRect(area(img).adjusted(1, 1, -2, -2));
    const QRect slot(2, (size.height() - 34) / 2, 34, 34);
    flatBox(p, slot, kSlotFill, kGoldLight);
    itemIcon(p, QRectF(slot).adjusted(1, 1, -1, -1), n);
    nameText(p, QRect(44, 0, size.width() - 44, size.height()), n, QColor(255, 240, 150));
    return img;
}

}  // namespace

// Pictures are stored under names built from `n`. The shoe reuse below depends on this loop order:
// number 4 is painted with `entry(4)` before 8, 12, 16 and 20 look up its picture. Highlighted
// pictures are painted separately for every number.
void addList(Sheet& sheet) {
    for (int n = 1; n <= 21; ++n) {
        // The five shoes share their entry picture.
        const std::string file = "xzb" + std::to_string(n) + ".png";
        // For example, n = 8 gives 8 % 4 == 0 and n ≠ 4, so it takes a copy of the picture already
        // stored for 4.
        sheet[file] = n % 4 == 0 && n != 4 ? sheet.at("xzb4.png") : entry(n);
        sheet["xzzb" + std::to_string(n) + ".png"] = highlighted(n);
    }
}

}  // namespace furnace::art
