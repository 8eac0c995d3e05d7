/*
 * Paints the small pictures of materials and stones with QPainter. material() maps an index to one
 * of a few shape painters (ingot, ore, crystals, sand heap, soul stone, big gem), each tinted by a
 * colour, while blackStone and starGem paint one fixed picture each. Shapes are placed by
 * fractions of the target rect through at(), so they scale with it. The public painters save the
 * painter, turn on antialiasing and restore it afterwards, which lets the helpers change pen,
 * brush and transform freely without leaking into the caller.
 */
#include "icons.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "style.h"

namespace furnace::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps fractions of r to a point. For example, r = (10, 20, 40×40) with fx 0.5 and fy 0.25 gives
// (30, 30).
QPointF at(QRectF r, double fx, double fy) { return {r.left() + r.width() * fx, r.top() + r.height() * fy}; }

// The radius is 0.55 of the width, so the glow reaches 5% past each side of r. It fades from c at
// the given alpha to the same colour fully transparent. It leaves the pen off and the gradient as
// brush.
void halo(QPainter& p, QRectF r, QColor c, int alpha) {
    QRadialGradient g(r.center(), r.width() * 0.55);
    c.setAlpha(alpha);
    g.setColorAt(0, c);
    g.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(r.center(), r.width() * 0.55, r.height() * 0.55);
}

// A cast bar seen from above and in front.
void ingot(QPainter& p, QRectF r, QColor c) {
    // The top face is a trapezoid sitting on the front face at 0.52 of the height. The front is
    // drawn first so the top's outline lies over their shared edge, and the white line last as a
    // highlight along the top's back edge.
    QPainterPath top, front;
    top.moveTo(at(r, 0.28, 0.30));
    top.lineTo(at(r, 0.80, 0.30));
    top.lineTo(at(r, 0.92, 0.52));
    top.lineTo(at(r, 0.16, 0.52));
    top.closeSubpath();
    front.moveTo(at(r, 0.16, 0.52));
    front.lineTo(at(r, 0.92, 0.52));
    front.lineTo(at(r, 0.86, 0.74));
    front.lineTo(at(r, 0.10, 0.74));
    front.closeSubpath();
    QLinearGradient gt(at(r, 0.2, 0.3), at(r, 0.9, 0.5));
    gt.setColorAt(0, c.lighter(175));
    gt.setColorAt(1, c);
    QLinearGradient gf(at(r, 0, 0.52), at(r, 0, 0.74));
    gf.setColorAt(0, c.darker(120));
    gf.setColorAt(1, c.darker(260));
    p.setPen(QPen(c.darker(350), 1));
    p.setBrush(gf);
    p.drawPath(front);
    p.setBrush(gt);
    p.drawPath(top);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawLine(at(r, 0.32, 0.35), at(r, 0.62, 0.35));
}

// An irregular lump of rock with a lit face.
void ore(QPainter& p, QRectF r, QColor c, QColor vein) {
    // A seven-point outline shaded from light at the upper left to dark at the lower right, with
    // vein strokes in the second colour and a 1.2 px white glint.
    QPainterPath rock;
    rock.moveTo(at(r, 0.18, 0.58));
    rock.lineTo(at(r, 0.30, 0.26));
    rock.lineTo(at(r, 0.58, 0.16));
    rock.lineTo(at(r, 0.84, 0.36));
    rock.lineTo(at(r, 0.88, 0.66));
    rock.lineTo(at(r, 0.60, 0.86));
    rock.lineTo(at(r, 0.26, 0.80));
    rock.closeSubpath();
    QLinearGradient g(at(r, 0.2, 0.2), at(r, 0.8, 0.85));
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(280));
    p.setPen(QPen(c.darker(400), 1));
    p.setBrush(g);
    p.drawPath(rock);
    p.setPen(QPen(vein, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(r, 0.34, 0.40), at(r, 0.52, 0.52));
    p.drawLine(at(r, 0.52, 0.52), at(r, 0.70, 0.44));
    p.drawLine(at(r, 0.46, 0.66), at(r, 0.64, 0.72));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(at(r, 0.44, 0.28), 1.2, 1.2);
}

// Each shard is drawn about its base point at 0.82 of the height and rotated by tilt × 45 degrees,
// so -0.35 leans it 15.75° left. The upright middle shard is listed last so it lies over the other
// two. save and restore undo each shard's transform before the next one.
void crystals(QPainter& p, QRectF r, QColor c) {
    const struct {
        double x, tilt, len, w;
    } shards[] = {{0.34, -0.35, 0.55, 0.16}, {0.66, 0.30, 0.50, 0.15}, {0.50, 0.0, 0.70, 0.20}};
    for (const auto& s : shards) {
        p.save();
        p.translate(at(r, s.x, 0.82));
        p.rotate(s.tilt * 45);
        const double h = r.height() * s.len, w = r.width() * s.w;
        QPainterPath shard;
        shard.moveTo(-w / 2, 0);
        shard.lineTo(-w / 2, -h * 0.78);
        shard.lineTo(0, -h);
        shard.lineTo(w / 2, -h * 0.78);
        shard.lineTo(w / 2, 0);
        shard.closeSubpath();
        QLinearGradient g(-w / 2, 0, w / 2, 0);
        g.setColorAt(0, c.lighter(170));
        g.setColorAt(0.5, c);
        g.setColorAt(1, c.darker(230));
        p.setPen(QPen(c.darker(300), 0.8));
        p.setBrush(g);
        p.drawPath(shard);
        p.setPen(QPen(QColor(255, 255, 255, 150), 0.8));
        p.drawLine(QPointF(-w * 0.15, -h * 0.1), QPointF(-w * 0.15, -h * 0.8));
        p.restore();
    }
}

// The heap is a cubic hump from the lower left to the lower right, closed by a straight base.
void sandHeap(QPainter& p, QRectF r, QColor c) {
    QPainterPath heap;
    heap.moveTo(at(r, 0.08, 0.80));
    heap.cubicTo(at(r, 0.25, 0.30), at(r, 0.75, 0.30), at(r, 0.92, 0.80));
    heap.closeSubpath();
    QLinearGradient g(at(r, 0, 0.3), at(r, 0, 0.8));
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(200));
    p.setPen(QPen(c.darker(300), 1));
    p.setBrush(g);
    p.drawPath(heap);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        // Noise values are scaled by 0.6 and 0.25 and offset, so values in [0, 1] place grains
        // between 0.2 and 0.8 across and 0.5 and 0.75 down. Every third grain (i = 0, 3, 6 …) is
        // near-white.
        const double x = 0.2 + 0.6 * hashNoise(i, 1, 77), y = 0.50 + 0.25 * hashNoise(i, 2, 77);
        p.setBrush(i % 3 == 0 ? QColor(255, 255, 230) : c.lighter(190));
        p.drawEllipse(at(r, x, y), 0.8, 0.8);
    }
    // Two four-pointed glints.
    p.setPen(QPen(QColor(255, 255, 240), 1));
    // The glint arms are a fixed 3 px and do not scale with r.
    for (const QPointF s : {at(r, 0.38, 0.30), at(r, 0.70, 0.44)}) {
        p.drawLine(s - QPointF(3, 0), s + QPointF(3, 0));
        p.drawLine(s - QPointF(0, 3), s + QPointF(0, 3));
    }
}

// A polished stone with a swirl of light inside.
void soulStone(QPainter& p, QRectF r, QColor c) {
    // The stone sits in an inset rect o, but the halo uses all of r. The radial gradient's bright
    // centre is toward o's upper left.
    const QRectF o = QRectF(at(r, 0.18, 0.18), at(r, 0.82, 0.84));
    halo(p, r, c, 110);
    QRadialGradient g(at(o, 0.35, 0.3), o.width() * 0.75);
    g.setColorAt(0, c.lighter(200));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(300));
    p.setPen(QPen(c.darker(350), 1));
    p.setBrush(g);
    p.drawEllipse(o);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. The outer swirl runs 150° from 30°, and the
    // inner one, inset 7 px, runs 120° from 210°.
    p.drawArc(o.adjusted(4, 4, -4, -4), 30 * 16, 150 * 16);
    p.drawArc(o.adjusted(7, 7, -7, -7), 210 * 16, 120 * 16);
}

void bigGem(QPainter& p, QRectF r, QColor c) {
    // The halo is stronger here (alpha 140) than for the soul stones, and the gem fills a rect
    // inset about 16% across and 12% down.
    halo(p, r, c, 140);
    gem(p, QRectF(at(r, 0.16, 0.12), at(r, 0.84, 0.88)), c);
}

}  // namespace

// which is meant to be 0 to kMaterialCount − 1. Any other value, negative included, falls to the
// default and paints the last material.
void material(QPainter& p, QRectF r, int which) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (which) {
        case 0:
            ingot(p, r, QColor(120, 150, 180));
            break;  // 寒铁
        case 1:
            ingot(p, r, QColor(200, 90, 40));
            break;  // 火铜
        case 2:
            ingot(p, r, QColor(200, 205, 215));
            break;  // 秘银
        case 3:
            ore(p, r, QColor(70, 120, 70), QColor(150, 255, 140));
            break;  // 精髓矿石
        case 4:
            crystals(p, r, QColor(150, 70, 210));
            break;  // 混沌水晶
        case 5:     // 流光白金
            // The halo goes down first so the pale ingot is drawn over its glow.
            halo(p, r, QColor(220, 240, 255), 90);
            ingot(p, r, QColor(225, 228, 238));
            break;
        case 6:
            sandHeap(p, r, QColor(220, 170, 60));
            break;  // 帝王星沙
        case 7:
            soulStone(p, r, QColor(60, 80, 190));
            break;  // 太阴魂石
        case 8:
            soulStone(p, r, QColor(235, 120, 30));
            break;  // 太阳魂石
        case 9:
            soulStone(p, r, QColor(80, 200, 230));
            break;  // 天魂石
        case 10:
            bigGem(p, r, QColor(60, 210, 140));
            break;  // 开天仙石
        default:
            bigGem(p, r, QColor(240, 70, 60));
            break;  // 开天神石
    }
    p.restore();
}

void blackStone(QPainter& p, QRectF r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    halo(p, r, QColor(140, 90, 255), 90);
    // The rock is inset 1 px inside the halo's rect.
    ore(p, r.adjusted(1, 1, -1, -1), QColor(74, 66, 96), QColor(210, 170, 255));
    p.restore();
}

void starGem(QPainter& p, QRectF r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c(220, 110, 255);
    halo(p, r, c, 150);
    const QPointF centre = r.center() + QPointF(0, 1);
    // The outer radius is 0.46 of the smaller side and the inner radius 0.45 of that. The centre
    // sits 1 px below the rect's centre.
    const double outer = std::min(r.width(), r.height()) * 0.46, inner = outer * 0.45;
    const QPainterPath star = zigzagPolygon(centre, 10, outer, inner, -kPi / 2);
    QRadialGradient g(centre - QPointF(2, 3), outer);
    g.setColorAt(0, QColor(255, 240, 255));
    g.setColorAt(0.4, c);
    g.setColorAt(1, QColor(90, 20, 140));
    p.setPen(QPen(QColor(60, 10, 90), 1));
    p.setBrush(g);
    p.drawPath(star);
    // Facet lines from the centre to each point.
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    // The facet lines take the even indices, 36° apart from straight up, so i = 0, 2, …, 8 gives
    // five lines. This matches the outer points only if the polygon alternates outer and inner
    // starting at its first point.
    for (int i = 0; i < 10; i += 2) {
        const double a = -kPi / 2 + i * kPi / 5;
        p.drawLine(centre, centre + QPointF(std::cos(a) * outer, std::sin(a) * outer));
    }
    p.setPen(QPen(QColor(255, 255, 255), 1));
    // A single four-pointed sparkle toward the star's upper left, with fixed 3 px arms.
    const QPointF s = centre + QPointF(-outer * 0.55, -outer * 0.65);
    p.drawLine(s - QPointF(3, 0), s + QPointF(3, 0));
    p.drawLine(s - QPointF(0, 3), s + QPointF(0, 3));
    p.restore();
}

}  // namespace furnace::art
