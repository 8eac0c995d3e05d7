// The scene: sandy ground, grass, the three furnaces with their names; the
// window icon; the start dialog with its profession buttons; the column of
// small buttons at the left edge.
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

// The base seed for all ground noise. `sand` adds 1 to 3 and `path` adds 8 and 9, so changing it
// reshuffles every ground pattern together.
constexpr std::uint32_t kGroundSeed = 1207;

// Multiplies each channel by `f`, rounds it, and clamps it to 0–255. For example, a channel of 200
// with `f` = 1.3 gives 260, which is clamped to 255.
QColor scaled(Rgb c, double f) {
    const auto ch = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return QColor(ch(c.r), ch(c.g), ch(c.b));
}

// The per-pixel painters below visit device pixels and work at their place
// in window pixels: smooth noise follows the finer grid, grains stay grains.
void sand(QImage& img) {
    // Dividing by the scale maps a device pixel to its window position. At scale 2, device column
    // 3 becomes window x 1.5.
    const double s = scale();
    for (int dy = 0; dy < img.height(); ++dy) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(dy));
        const double y = dy / s;
        for (int dx = 0; dx < img.width(); ++dx) {
            const double x = dx / s;
            // Two noise layers are blended with weights 0.6 and 0.4, which sum to one.
            double n = 0.6 * valueNoise(x, y, 57, kGroundSeed) + 0.4 * valueNoise(x, y, 13, kGroundSeed + 1);
            // Wind ripples: faint diagonal bands.
            n += 0.05 * std::sin((x * 0.9 + y * 1.7) / 5.5 + 6 * valueNoise(x, y, 40, kGroundSeed + 3));
            // Sparse grains, lighter or darker.
            const double grain =
                hashNoise(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), kGroundSeed + 2);
            // A grain is brightened when its hash is above 0.94 and darkened when it is below
            // 0.05. Both thresholds are tested per whole window pixel, so a grain covers the same
            // area at every scale.
            if (grain > 0.94)
                n += 0.12;
            else if (grain < 0.05)
                n -= 0.12;
            // Whole steps of brightness keep the picture small.
            const double f = std::round((0.80 + 0.32 * n) * 48) / 48;
            // Example: n = 0.5 gives 0.96, times 48 is 46.08, rounded to 46, so a factor of 46/48
            // ≈ 0.958 of the sand colour.
            line[dx] = scaled(kSand, f).rgb();
        }
    }
}

// A grass patch: centre and radius in window pixels. `grass` and `flowers` both walk this list.
struct Patch {
    double x, y, r;
};

// Grass keeps clear of the tooltip column and the message log.
constexpr Patch kPatches[] = {{26, 40, 34},   {300, 20, 26},  {596, 168, 30}, {612, 380, 26},
                              {442, 528, 42}, {250, 512, 36}, {160, 470, 24}, {20, 250, 26},
                              {598, 30, 24},  {520, 250, 30}, {360, 410, 28}, {470, 80, 22}};

// `seed` starts at 1 and grows with each patch, so every patch gets its own stain noise and blade
// hashes. The stain is written pixel by pixel into `img`, and the blades are then drawn over it
// with the painter.
void grass(QPainter& p, QImage& img) {
    std::uint32_t seed = 0;
    for (const Patch& g : kPatches) {
        ++seed;
        // A soft green stain under the blades.
        const double s = scale();
        // These loops cover a square reaching 1.4 radii from the centre, in device pixels.
        // Out-of-image pixels are skipped inside the loop rather than trimmed from the bounds.
        for (int dy = static_cast<int>((g.y - g.r * 1.4) * s); dy / s < g.y + g.r * 1.4; ++dy) {
            for (int dx = static_cast<int>((g.x - g.r * 1.4) * s); dx / s < g.x + g.r * 1.4; ++dx) {
                if (dx < 0 || dy < 0 || dx >= img.width() || dy >= img.height()) continue;
                const double x = dx / s, y = dy / s;
                // The distance is scaled so the radius equals 1, then jittered by up to ±0.35 of
                // noise, which makes the edge ragged. Only pixels with d < 1 are stained.
                const double d =
                    std::hypot(x - g.x, y - g.y) / g.r + (valueNoise(x, y, 9, 90 + seed) - 0.5) * 0.7;
                if (d >= 1) continue;
                // The opacity ramps up from the edge and caps at 0.75. For example, d = 0.8 gives
                // 0.5 × 0.75 = 0.375, and any d ≤ 0.6 gives the full 0.75.
                const double a = std::min(1.0, (1 - d) * 2.5) * 0.75;
                const QColor under = QColor::fromRgb(img.pixel(dx, dy));
                const QColor green(70, 100, 40);
                img.setPixelColor(dx, dy, mix(under, green, a));
            }
        }
        p.setRenderHint(QPainter::Antialiasing, true);
        // The blade count grows with the patch's area: a radius of 34 gives 1040 blades.
        const int blades = static_cast<int>(g.r * g.r * 0.9);
        for (int i = 0; i < blades; ++i) {
            const double ang = hashNoise(i, static_cast<int>(seed), 11) * 6.2832;
            // The square root of the hash spreads the blades evenly over the disc's area instead
            // of bunching them at the centre. The y offset is squashed to 0.8 to suggest
            // perspective.
            const double rad = std::sqrt(hashNoise(i, static_cast<int>(seed), 12)) * g.r;
            const QPointF base(g.x + std::cos(ang) * rad, g.y + std::sin(ang) * rad * 0.8);
            // Blades are 3 to 10 px long, scaled by (1.25 − rad/r). This makes them longer near
            // the centre and a quarter of full length at the rim.
            const double len = 3 + 7 * hashNoise(i, static_cast<int>(seed), 13) * (1.25 - rad / g.r);
            const double lean = (hashNoise(i, static_cast<int>(seed), 14) - 0.5) * 5;
            const int shade = static_cast<int>(70 * hashNoise(i, static_cast<int>(seed), 15));
            const QPointF tip = base + QPointF(lean, -len);
            QLinearGradient blade(base, tip);
            blade.setColorAt(0, QColor(36 + shade / 3, 70 + shade / 2, 20));
            blade.setColorAt(1, QColor(110 + shade, 160 + shade / 2, 60 + shade / 3));
            p.setPen(QPen(QBrush(blade), 1.3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(base, tip);
        }
    }
}

// There are 70 candidate pebbles over a 620 × 545 area. Each one is drawn as an offset shadow, a
// body and a small highlight. Its grey tone runs from 110 to 170, so the darkest channel is never
// below 82.
void pebbles(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 70; ++i) {
        const double x = hashNoise(i, 1, 400) * 620, y = hashNoise(i, 2, 400) * 545;
        if (x > 60 && x < 280 && y < 432) continue;  // the tooltip column stays plain
        if (x < 135 && y > 400) continue;            // and so does the log
        const double w = 2 + 4 * hashNoise(i, 3, 400), h = w * (0.6 + 0.3 * hashNoise(i, 4, 400));
        const int tone = 110 + static_cast<int>(60 * hashNoise(i, 5, 400));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 45, 30, 70));
        p.drawEllipse(QPointF(x + 1, y + 1), w / 2, h / 2);
        p.setBrush(QColor(tone, tone - 12, tone - 28));
        p.drawEllipse(QPointF(x, y), w / 2, h / 2);
        p.setBrush(QColor(255, 250, 230, 120));
        p.drawEllipse(QPointF(x - w * 0.15, y - h * 0.2), w * 0.15, h * 0.15);
    }
}

// A trodden path from the bottom of the scene up along the furnaces:
// darker, smoother sand with soft edges.
void path(QImage& img) {
    // The path's centre line is a parabola with its peak at y 560, plus a sine wobble. At y = 0 it
    // is 660 − 188.16 = 471.84. The x loop only visits `half` + 8 px on each side of the centre,
    // clamped to the image.
    const auto centre = [](double y) { return 660 - 0.0006 * (y - 560) * (y - 560) + 14 * std::sin(y / 45); };
    const double s = scale();
    for (int dy = 0; dy < img.height(); ++dy) {
        const double y = dy / s;
        const double cx = centre(y), half = 20 + 6 * valueNoise(0, y, 30, kGroundSeed + 9);
        for (int dx = std::max(0, static_cast<int>((cx - half - 8) * s));
             dx < std::min(img.width(), static_cast<int>((cx + half + 8) * s)); ++dx) {
            const double x = dx / s;
            const double d = std::abs(x - cx) / half + (valueNoise(x, y, 7, kGroundSeed + 8) - 0.5) * 0.4;
            // Pixels stain out to d = 1.15, slightly past the nominal half-width, which gives a
            // soft edge.
            if (d >= 1.15) continue;
            const double a = std::clamp((1.15 - d) * 3, 0.0, 1.0) * 0.35;
            const QColor under = QColor::fromRgb(img.pixel(dx, dy));
            // The opacity peaks at 0.35 and is rounded to sixteenths so that few distinct colours
            // appear. For example, 0.35 × 16 = 5.6, which rounds to 6/16 = 0.375.
            img.setPixelColor(dx, dy, mix(under, QColor(150, 120, 80), std::round(a * 16) / 16));
        }
    }
}

// Each patch gets one flower per 6 px of radius, so a radius of 34 gives 5 flowers. `i` keeps
// counting across patches, so the hashes and the yellow/white/pink cycle never restart. Each
// flower is a shadow, a petal disc and a centre, lifted 3 px.
void flowers(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colours[] = {{250, 240, 120}, {255, 255, 255}, {230, 120, 200}};
    int i = 0;
    for (const Patch& g : kPatches) {
        for (int k = 0; k < static_cast<int>(g.r / 6); ++k, ++i) {
            const double ang = hashNoise(i, 1, 500) * 6.2832, rad = hashNoise(i, 2, 500) * g.r * 0.8;
            const QPointF c(g.x + std::cos(ang) * rad, g.y + std::sin(ang) * rad * 0.8 - 3);
            const QColor col = colours[i % 3];
            p.setPen(Qt::NoPen);
            p.setBrush(col.darker(150));
            p.drawEllipse(c + QPointF(0.5, 0.5), 1.8, 1.8);
            p.setBrush(col);
            p.drawEllipse(c, 1.5, 1.5);
            p.setBrush(QColor(240, 180, 40));
            p.drawEllipse(c, 0.6, 0.6);
        }
    }
}

// Coloured light that a furnace casts on the ground around it.
void groundLight(QPainter& p, QPointF c, double w, QColor col) {
    // The gradient is defined around the origin. The painter is then moved to `c` and squashed to
    // 0.45 in height, so a circle `w` wide becomes a flat ellipse on the ground. Because `col` is
    // a copy, setting its alpha leaves the caller's colour alone.
    QRadialGradient g(QPointF(0, 0), w / 2);
    col.setAlpha(110);
    g.setColorAt(0, col);
    g.setColorAt(1, QColor(col.red(), col.green(), col.blue(), 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.translate(c);
    p.scale(1, 0.45);
    p.drawEllipse(QPointF(0, 0), w / 2, w / 2);
    p.restore();
}

// The circle is squashed by h/w in height: a 112 × 22 shadow uses 0.196. The pen and brush are set
// before `save`, so they remain set after `restore`.
void shadow(QPainter& p, QPointF c, double w, double h) {
    QRadialGradient g(c, w / 2);
    g.setColorAt(0, QColor(40, 25, 10, 150));
    g.setColorAt(1, QColor(40, 25, 10, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.save();
    p.translate(c);
    p.scale(1, h / w);
    p.drawEllipse(QPointF(0, 0), w / 2, w / 2);
    p.restore();
}

// A radial fade from the colour at the given alpha in the centre to fully transparent at radius
// `r`.
void glow(QPainter& p, QPointF c, double r, QColor col, int alpha) {
    QRadialGradient g(c, r);
    col.setAlpha(alpha);
    g.setColorAt(0, col);
    g.setColorAt(1, QColor(col.red(), col.green(), col.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Masonry inside a path: rows of staggered blocks.
void masonry(QPainter& p, const QPainterPath& shape, QColor stone, int rowH, int blockW) {
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.topRight());
    g.setColorAt(0, stone.lighter(125));
    g.setColorAt(0.6, stone);
    g.setColorAt(1, stone.darker(190));
    p.fillRect(b, g);
    p.setPen(QPen(stone.darker(260), 1));
    for (int row = 0; b.top() + row * rowH < b.bottom(); ++row) {
        const double y = b.top() + row * rowH;
        p.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
        const double rowLeft = b.left() + (row % 2) * blockW / 2.0;
        for (int col = 0; rowLeft + col * blockW < b.right(); ++col) {
            const double x = rowLeft + col * blockW;
            p.drawLine(QPointF(x, y), QPointF(x, y + rowH));
            // Each block gets a faint tint from its position's hash: a warm light tint above 0.5
            // and black below it. The alpha is |n − 0.5| × 50, so at most 25; for example, n = 0.8
            // gives a light tint at alpha 15.
            const double n = hashNoise(static_cast<int>(x), static_cast<int>(y), 71);
            p.fillRect(QRectF(x + 1, y + 1, blockW - 1, rowH - 1),
                       QColor(n > 0.5 ? 255 : 0, n > 0.5 ? 240 : 0, n > 0.5 ? 210 : 0,
                              static_cast<int>(std::abs(n - 0.5) * 50)));
        }
    }
    // The clip is lifted before the outline is drawn, so the outline is not cut in half by the
    // shape's own edge.
    p.restore();
    p.setPen(QPen(stone.darker(320), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// A rounded board with a gold inner line inset 1.5 px and a gold stud near each end. The name is
// centred and moved 1 px down.
void plaque(QPainter& p, QRect r, const QString& name) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath board;
    board.addRoundedRect(QRectF(r), 4, 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(92, 48, 28));
    g.setColorAt(1, QColor(44, 20, 12));
    p.setPen(QPen(qc(kOutline), 1));
    p.setBrush(g);
    p.drawPath(board);
    p.setPen(QPen(qc(kGold), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    for (const QPointF c :
         {QPointF(r.left() + 5, r.center().y() + 0.5), QPointF(r.right() - 4, r.center().y() + 0.5)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(qc(kGoldLight));
        p.drawEllipse(c, 1.6, 1.6);
    }
    p.setFont(kai(16, true));
    outlinedText(p, QRectF(r).translated(0, 1), Qt::AlignCenter, name, qc(kGoldLight),
                 QColor(30, 10, 4, 240));
    p.restore();
}

// 镶嵌炉: a stone altar with a violet gem floating in its light.
void inlayFurnace(QPainter& p, QRect area) {
    // The +0.5 puts the centre on a pixel centre, so odd-width strokes stay crisp. Everything is
    // drawn back to front: light, shadow, pedestal, table, spires, glow, gem, sparkles.
    const double cx = area.center().x() + 0.5, base = area.bottom() - 6;
    groundLight(p, QPointF(cx, base - 4), 150, QColor(190, 110, 255));
    shadow(p, QPointF(cx, base + 2), 112, 22);
    QPainterPath pedestal;
    pedestal.moveTo(cx - 40, base);
    pedestal.lineTo(cx - 30, base - 38);
    pedestal.lineTo(cx + 30, base - 38);
    pedestal.lineTo(cx + 40, base);
    pedestal.closeSubpath();
    masonry(p, pedestal, QColor(128, 118, 108), 9, 14);
    // The table top with a gold rim.
    QLinearGradient top(cx - 42, 0, cx + 42, 0);
    top.setColorAt(0, QColor(90, 84, 80));
    top.setColorAt(0.5, QColor(150, 142, 134));
    top.setColorAt(1, QColor(70, 64, 60));
    p.setPen(QPen(QColor(30, 24, 20), 1.2));
    p.setBrush(top);
    p.drawEllipse(QPointF(cx, base - 40), 42, 10);
    p.setPen(QPen(qc(kGold), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx, base - 40), 38, 8);
    // Four small crystal spires round the table.
    for (const int dx : {-32, 32, -18, 18}) {
        // The outer spires at ±32 stand 2 px below the table's centre line, and the inner ones at
        // ±18 stand 6 px below it. This makes the inner pair look nearer.
        const double by = base - 40 + (std::abs(dx) == 32 ? 2 : 6);
        QPainterPath spire;
        spire.moveTo(cx + dx - 3, by);
        spire.lineTo(cx + dx, by - 16);
        spire.lineTo(cx + dx + 3, by);
        spire.closeSubpath();
        p.setPen(QPen(QColor(60, 20, 90), 0.8));
        p.setBrush(QColor(190, 130, 255));
        p.drawPath(spire);
    }
    glow(p, QPointF(cx, base - 72), 40, QColor(190, 110, 255), 150);
    gem(p, QRectF(cx - 13, base - 92, 26, 32), QColor(170, 80, 240));
    p.setPen(QPen(QColor(255, 240, 255, 220), 1));
    for (int i = 0; i < 6; ++i) {
        // Six sparkles about 60° apart (1.047 rad) on a 30 × 12 ellipse around the gem.
        const double a = i * 1.047 + 0.4;
        const QPointF s(cx + std::cos(a) * 30, base - 74 + std::sin(a) * 12);
        p.drawLine(s - QPointF(2, 0), s + QPointF(2, 0));
        p.drawLine(s - QPointF(0, 2), s + QPointF(0, 2));
    }
}

// Rivets sit at the centres of `count` equal segments. For x0 = 0, x1 = 70 and count = 7, they
// fall at 5, 15, …, 65. Each is a dark disc offset by half a pixel, under a lighter head.
void rivets(QPainter& p, double x0, double x1, double y, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = x0 + (x1 - x0) * (i + 0.5) / count;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 26, 24));
        p.drawEllipse(QPointF(x + 0.5, y + 0.5), 1.6, 1.6);
        p.setBrush(QColor(190, 180, 170));
        p.drawEllipse(QPointF(x, y), 1.2, 1.2);
    }
}

// 打孔炉: an iron tower with a blue fire, a press frame and a great awl.
void punchingFurnace(QPainter& p, QRect area) {
    // A 22 px high plinth sits at the base, with the 64 × 62 iron body on top of it. The bands,
    // mouth, hood, press and awl are all placed relative to the body's top.
    const double cx = area.center().x() + 0.5, base = area.bottom() - 6;
    groundLight(p, QPointF(cx, base - 2), 150, QColor(90, 170, 255));
    shadow(p, QPointF(cx, base + 2), 118, 22);
    QPainterPath plinth;
    plinth.addRect(QRectF(cx - 44, base - 22, 88, 22));
    masonry(p, plinth, QColor(120, 110, 100), 11, 18);
    // The iron body.
    const QRectF body(cx - 32, base - 84, 64, 62);
    QLinearGradient iron(body.topLeft(), body.topRight());
    iron.setColorAt(0, QColor(70, 72, 80));
    iron.setColorAt(0.35, QColor(130, 132, 142));
    iron.setColorAt(1, QColor(34, 34, 40));
    p.setPen(QPen(QColor(16, 16, 20), 1.2));
    p.setBrush(iron);
    p.drawRect(body);
    for (const double y : {body.top() + 6, body.bottom() - 6}) {
        p.fillRect(QRectF(body.left(), y - 2, body.width(), 4), QColor(96, 70, 40));
        rivets(p, body.left(), body.right(), y, 7);
    }
    // The fire window.
    const QRectF mouth(cx - 14, body.top() + 18, 28, 26);
    p.setBrush(QColor(10, 14, 30));
    // With `RelativeSize`, the radii are percentages of half the width and height. Here that gives
    // corners of about 1.7 × 1.6 px.
    p.drawRoundedRect(mouth, 12, 12, Qt::RelativeSize);
    glow(p, mouth.center(), 26, QColor(90, 170, 255), 190);
    glow(p, mouth.center() + QPointF(0, 3), 9, QColor(230, 250, 255), 255);
    // The hood and chimney.
    QPainterPath hood;
    hood.moveTo(body.left() - 6, body.top());
    hood.lineTo(cx - 12, body.top() - 20);
    hood.lineTo(cx + 12, body.top() - 20);
    hood.lineTo(body.right() + 6, body.top());
    hood.closeSubpath();
    QLinearGradient hg(body.left(), 0, body.right(), 0);
    hg.setColorAt(0, QColor(60, 62, 70));
    hg.setColorAt(0.4, QColor(120, 122, 132));
    hg.setColorAt(1, QColor(30, 30, 36));
    p.setPen(QPen(QColor(16, 16, 20), 1.2));
    p.setBrush(hg);
    p.drawPath(hood);
    // The press: two posts, a beam and the awl hanging from it.
    for (const double x : {cx - 42.0, cx + 38.0}) {
        p.setBrush(QColor(92, 60, 34));
        p.drawRect(QRectF(x, body.top() - 34, 5, 56));
    }
    p.setBrush(QColor(110, 74, 40));
    p.drawRect(QRectF(cx - 46, body.top() - 40, 92, 7));
    rivets(p, cx - 46, cx + 46, body.top() - 36.5, 6);
    QPainterPath awl;
    awl.moveTo(cx - 5, body.top() - 33);
    awl.lineTo(cx + 5, body.top() - 33);
    awl.lineTo(cx + 3, body.top() - 24);
    awl.lineTo(cx, body.top() - 14);
    awl.lineTo(cx - 3, body.top() - 24);
    awl.closeSubpath();
    QLinearGradient ag(cx - 5, 0, cx + 5, 0);
    ag.setColorAt(0, QColor(220, 230, 240));
    ag.setColorAt(1, QColor(90, 100, 120));
    p.setBrush(ag);
    p.drawPath(awl);
    // The glow sits 1 px above the awl's tip at top − 14.
    glow(p, QPointF(cx, body.top() - 15), 6, QColor(160, 220, 255), 200);
}

// 加工炉: a brick kiln with a roaring mouth, its chimney and an anvil.
void processingFurnace(QPainter& p, QRect area) {
    // The chimney is drawn before the kiln so that the dome covers its lower part. The kiln is 92
    // px wide, straight-sided up to base − 48, and closed over the top by a curve.
    const double cx = area.center().x() + 4.5, base = area.bottom() - 8;
    groundLight(p, QPointF(cx, base + 2), 170, QColor(255, 140, 40));
    shadow(p, QPointF(cx, base + 3), 122, 24);
    QPainterPath kiln;
    kiln.moveTo(cx - 46, base);
    kiln.lineTo(cx - 46, base - 48);
    kiln.cubicTo(QPointF(cx - 46, base - 104), QPointF(cx + 46, base - 104), QPointF(cx + 46, base - 48));
    kiln.lineTo(cx + 46, base);
    kiln.closeSubpath();
    // The chimney behind the dome.
    QPainterPath chimney;
    chimney.addRect(QRectF(cx + 14, base - 112, 18, 40));
    masonry(p, chimney, QColor(120, 60, 44), 6, 9);
    glow(p, QPointF(cx + 23, base - 116), 14, QColor(120, 110, 100), 120);
    masonry(p, kiln, QColor(150, 70, 46), 8, 15);
    // The arched mouth and its fire.
    QPainterPath mouth;
    mouth.moveTo(cx - 20, base);
    mouth.lineTo(cx - 20, base - 26);
    mouth.cubicTo(QPointF(cx - 20, base - 50), QPointF(cx + 20, base - 50), QPointF(cx + 20, base - 26));
    mouth.lineTo(cx + 20, base);
    mouth.closeSubpath();
    QLinearGradient fire(0, base - 44, 0, base);
    fire.setColorAt(0, QColor(120, 20, 0));
    fire.setColorAt(0.5, QColor(255, 120, 10));
    fire.setColorAt(1, QColor(255, 230, 120));
    p.setPen(QPen(QColor(40, 14, 6), 2));
    p.setBrush(fire);
    p.drawPath(mouth);
    // The mouth's outline is drawn a second time with no brush, putting a lighter rim over the
    // dark edge.
    p.setPen(QPen(QColor(200, 150, 90), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    glow(p, QPointF(cx, base - 14), 40, QColor(255, 150, 40), 150);
    // Flames licking up in the mouth.
    for (int i = 0; i < 5; ++i) {
        // Five flames spaced 7 px apart starting at cx − 14, each between 12 and 22 px tall.
        const double x = cx - 14 + i * 7;
        const double h = 12 + 10 * hashNoise(i, 0, 23);
        QPainterPath f;
        f.moveTo(x - 4, base - 2);
        f.quadTo(x - 3, base - h * 0.6, x, base - h);
        f.quadTo(x + 3, base - h * 0.6, x + 4, base - 2);
        f.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 170, 220));
        p.drawPath(f);
    }
    // The anvil before the kiln.
    const double ax = area.left() + 12, ay = base - 2;
    p.setPen(QPen(QColor(14, 14, 16), 1));
    QLinearGradient steel(0, ay - 18, 0, ay);
    steel.setColorAt(0, QColor(150, 152, 160));
    steel.setColorAt(1, QColor(40, 40, 46));
    p.setBrush(steel);
    QPainterPath anvil;
    anvil.moveTo(ax, ay - 18);
    anvil.lineTo(ax + 30, ay - 18);
    anvil.lineTo(ax + 26, ay - 12);
    anvil.lineTo(ax + 22, ay - 12);
    anvil.lineTo(ax + 24, ay);
    anvil.lineTo(ax + 8, ay);
    anvil.lineTo(ax + 10, ay - 12);
    anvil.lineTo(ax + 2, ay - 13);
    anvil.closeSubpath();
    p.drawPath(anvil);
}

}  // namespace

// The icon is drawn at fixed coordinates on a `kIconSize` square. `main` calls `setScale` before
// each home-screen size. The glow goes down before the flame so the flame sits on top of it.
QImage icon() {
    QImage img = opaqueImage(kIconSize, kIconSize, kWell);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient bg(QPointF(32, 40), 40);
    bg.setColorAt(0, QColor(90, 36, 16));
    bg.setColorAt(1, QColor(16, 10, 8));
    p.fillRect(area(img), bg);
    goldFrame(p, area(img), Qt::transparent);
    // A flame over an anvil.
    QPainterPath flame;
    flame.moveTo(32, 8);
    flame.cubicTo(QPointF(46, 22), QPointF(44, 36), QPointF(32, 40));
    flame.cubicTo(QPointF(20, 36), QPointF(18, 24), QPointF(32, 8));
    QLinearGradient fg(0, 8, 0, 40);
    fg.setColorAt(0, QColor(255, 90, 20));
    fg.setColorAt(1, QColor(255, 230, 120));
    glow(p, QPointF(32, 30), 24, QColor(255, 140, 40), 160);
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    p.drawPath(flame);
    p.setBrush(QColor(255, 250, 210));
    p.drawEllipse(QPointF(32, 32), 4, 6);
    QPainterPath anvil;
    anvil.moveTo(10, 40);
    anvil.lineTo(54, 40);
    anvil.lineTo(48, 47);
    anvil.lineTo(40, 47);
    anvil.lineTo(44, 56);
    anvil.lineTo(20, 56);
    anvil.lineTo(24, 47);
    anvil.lineTo(14, 46);
    anvil.closeSubpath();
    QLinearGradient steel(0, 40, 0, 56);
    steel.setColorAt(0, QColor(210, 210, 220));
    steel.setColorAt(1, QColor(60, 60, 70));
    p.setPen(QPen(QColor(10, 10, 12), 1.5));
    p.setBrush(steel);
    p.drawPath(anvil);
    return img;
}

namespace {

// The left column of five small round buttons, over the ground.
QImage sideColumn(const QImage& background) {
    // The buttons are painted on a crop of the background, so they sit on the ground. Each of the
    // five buttons gets an equal share `(height + 5) / 5` and is 6 px shorter than its share: a
    // height of 195 gives 40 px steps and 34 px buttons.
    const QRect at = drawnRect("Image1");
    QImage img = cropOpaque(background, at);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const char* glyphs[] = {"人", "包", "技", "任", "设"};
    const int step = (at.height() + 5) / 5;
    for (int i = 0; i < 5; ++i) {
        const QRectF r(2.5, i * step + 0.5, at.width() - 5, step - 6);
        QRadialGradient g(r.center() - QPointF(3, 4), r.width());
        g.setColorAt(0, QColor(140, 60, 36));
        g.setColorAt(1, QColor(40, 12, 8));
        p.setPen(QPen(qc(kOutline), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 5, 5);
        p.setPen(QPen(qc(kGold), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
        p.setFont(song(12, true));
        outlinedText(p, r, Qt::AlignCenter, QString::fromUtf8(glyphs[i]), qc(kButtonText), QColor(20, 6, 2));
    }
    return img;
}

// A nearly opaque dark fill covers the cropped ground. The title bar is 24 px high, with help and
// close buttons at its right. The inner frame is a gold line with a black line just inside it.
QImage startDialog(const QImage& background) {
    const QRect at = drawnRect("sy");
    QImage img = cropOpaque(background, at);
    QPainter p(&img);
    p.fillRect(area(img), QColor(24, 18, 17, 238));
    dialogRim(p, area(img));
    const QRect bar(0, 0, at.width(), 24);
    titleBar(p, bar);
    p.setFont(kai(15, true));
    outlinedText(p, QRectF(bar).translated(0, 1), Qt::AlignCenter, QStringLiteral("欢迎"), qc(kGoldLight),
                 QColor(50, 4, 2, 240));
    helpButton(p, QRect(at.width() - 46, 3, 19, 18));
    closeButton(p, QRect(at.width() - 24, 3, 19, 18));
    // An inner frame round the text and the buttons.
    p.setPen(qc(kGoldDark));
    p.drawRect(QRect(9, 31, at.width() - 19, at.height() - 41));
    p.setPen(QColor(0, 0, 0, 160));
    p.drawRect(QRect(10, 32, at.width() - 21, at.height() - 43));
    return img;
}

}  // namespace

QImage paintBackground() {
    // `sand` and `path` write pixels directly and run before the painter is opened. Everything
    // drawn after them layers on top, back to front.
    QImage img = opaqueImage(kBackgroundWidth, kBackgroundHeight, kSand);
    sand(img);
    path(img);
    QPainter p(&img);
    grass(p, img);
    flowers(p);
    pebbles(p);
    // A dark patch under the message log keeps its red text readable.
    const Rect& log = control("Label1").rect;
    p.setRenderHint(QPainter::Antialiasing, true);
    // The patch reaches 5 px past the log on each side, 4 px above it and 3 px below it.
    const QRectF patch = QRectF(log.left, log.top, log.width, log.height).adjusted(-5, -4, 5, 3);
    p.setPen(QPen(QColor(70, 50, 30, 160), 1));
    p.setBrush(QColor(14, 10, 8, 190));
    p.drawRoundedRect(patch, 6, 6);
    // The furnaces under their click areas, each named on a plaque above it.
    const struct {
        const char* area;
        const char* name;
        void (*paint)(QPainter&, QRect);
    } furnaces[] = {{"xql", "镶嵌炉", inlayFurnace},
                    {"dkl", "打孔炉", punchingFurnace},
                    {"jgl", "加工炉", processingFurnace}};
    // Each click area is trimmed to the client area, so the furnace is centred on the part that
    // shows. The furnace gets the rectangle below a 22 px band, and a 21 px plaque, inset 18 px at
    // each side, fills that band.
    for (const auto& f : furnaces) {
        const QRect area = coveredRect(f.area);
        const QRect visible = area.intersected(QRect(0, 0, kClientWidth, kClientHeight));
        f.paint(p, visible.adjusted(0, 22, 0, 0));
        plaque(p, QRect(visible.left() + 18, visible.top(), visible.width() - 36, 21),
               QString::fromUtf8(f.name));
    }
    return img;
}

// The profession buttons are cropped from the finished dialog, so the dialog must be painted
// first. Each button rectangle is moved into dialog coordinates: with the dialog at (100, 80) and
// a button at (130, 150), the crop starts at (30, 70).
void addMisc(Sheet& sheet, const QImage& background) {
    sheet["icon.png"] = icon();
    sheet["Image1.png"] = sideColumn(background);
    const QImage dialog = startDialog(background);
    sheet["sy.png"] = dialog;
    const QRect sy = drawnRect("sy");
    for (int k = 1; k <= kProfessionCount; ++k) {
        const QRect at = drawnRect("zhiye", k);
        QImage img = cropOpaque(dialog, at.translated(-sy.topLeft()));
        QPainter p(&img);
        button(p, area(img), qs(professionWord(k)), false, kai(16, true));
        sheet["zhiye" + std::to_string(k) + ".png"] = img;
    }
}

}  // namespace furnace::art
