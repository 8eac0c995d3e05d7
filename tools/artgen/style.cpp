/*
 * Provides the shared drawing pieces: the scale, colour helpers, fonts, image makers, noise, and
 * the painted parts of frames and buttons. setScale sets one file-wide scale that opaqueImage,
 * alphaImage and the fonts all read, so it has to be set before any picture or font is made.
 * Images get their width and height multiplied by the scale and a matching device pixel ratio,
 * which lets every painter below work in window pixels. The painting helpers wrap their work in
 * save and restore, so a caller's pen, brush and render hints come back unchanged; smallButtonBody
 * is the exception and relies on its callers for that.
 */
#include "style.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace furnace::art {

namespace {
// Starts at 1. Besides the image sizes, it also changes font weight and smoothing in face.
int gScale = 1;
}  // namespace

void setScale(int scale) { gScale = scale; }
int scale() { return gScale; }

// deviceIndependentSize divides the pixel size by the device pixel ratio, so a 200 by 100 image at
// scale 2 gives the rect (0, 0, 100, 50).
QRect area(const QImage& img) { return QRect(QPoint(), img.deviceIndependentSize().toSize()); }

QColor qc(Rgb c, int alpha) { return QColor(c.r, c.g, c.b, alpha); }

QColor mix(QColor a, QColor b, double t) {
    // Each channel, alpha included, moves t of the way from a to b and is rounded; red going from
    // 0 to 200 at t = 0.35 gives 70.
    const auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

// Passes the length explicitly, so the view needs no terminating null and may hold embedded nulls.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

namespace {
// For example, song(12) is bold and smoothed at scale 2 but regular and unsmoothed at scale 1,
// while kai(12) and song(16) keep the requested weight and are always smoothed.
QFont face(const char* family, int px, bool bold, bool kaiFace) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(px);
    // At twice the scale small Song text is smoothed, and set a step heavier
    // so that its strokes weigh what the one-pixel strikes weigh.
    f.setBold(bold || (px <= 14 && !kaiFace && gScale > 1));
    // Small Song text uses the face's own crisp bitmap strokes, as game
    // interfaces do; larger text, and all text at twice the scale, is smoothed.
    f.setStyleStrategy(px <= 14 && !kaiFace && gScale == 1 ? QFont::NoAntialias : QFont::PreferAntialias);
    return f;
}
}  // namespace

QFont song(int px, bool bold) { return face("AR PL UMing CN", px, bold, false); }
QFont kai(int px, bool bold) { return face("AR PL KaitiM GB", px, bold, true); }

QImage opaqueImage(int w, int h, Rgb fill) {
    // RGB32 has no alpha, so everything painted here ends up opaque. The width and height are
    // window pixels, multiplied by the scale.
    QImage img(w * gScale, h * gScale, QImage::Format_RGB32);
    img.setDevicePixelRatio(gScale);
    img.fill(qc(fill));
    return img;
}

QImage alphaImage(int w, int h) {
    // Premultiplied ARGB filled with transparency, for pictures that must blend over others.
    QImage img(w * gScale, h * gScale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(gScale);
    img.fill(Qt::transparent);
    return img;
}

QImage cropOpaque(const QImage& from, QRect r) {
    // The source's ratio converts the window rect to pixels: r = (10, 20, 30, 40) at ratio 2
    // copies pixels (20, 40, 60, 80). The copy is forced to RGB32, which drops any alpha, and
    // keeps the source's ratio so painters on it still use window pixels.
    const int s = static_cast<int>(from.devicePixelRatio());
    QImage img = from.copy(QRect(r.topLeft() * s, r.size() * s)).convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(s);
    return img;
}

// Mixes seed, x and y with multiplications, a 13-bit rotation and xor-shifts; the top 24 bits
// divided by 2^24 give a value in [0, 1). The same three inputs always give the same value, and
// negative coordinates go in through their unsigned form.
double hashNoise(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h >> 8) / 16777216.0;
}

// Hashes the four corners of the cell holding the point and blends them with the weight t * t * (3
// - 2t), which flattens the slope at cell edges. With cell 9, x = 13.5 gives gx = 1.5, x0 = 1 and
// weight 0.5, halfway between corners 1 and 2. A blend of values in [0, 1) stays in that range,
// and floor keeps negative coordinates in the right cell.
double valueNoise(double x, double y, double cell, std::uint32_t seed) {
    const double gx = x / cell, gy = y / cell;
    const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    const double fx = gx - x0, fy = gy - y0;
    const auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double a = hashNoise(x0, y0, seed), b = hashNoise(x0 + 1, y0, seed);
    const double c = hashNoise(x0, y0 + 1, seed), d = hashNoise(x0 + 1, y0 + 1, seed);
    const double top = a + (b - a) * s(fx), bottom = c + (d - c) * s(fx);
    return top + (bottom - top) * s(fy);
}

void outlinedText(QPainter& p, QRectF r, int flags, const QString& text, QColor fill, QColor outline) {
    p.save();
    p.setPen(outline);
    // The outline is four one-pixel shifts plus one down-right diagonal, which thickens the lower
    // right; the fill is drawn last, on top.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}}) {
        p.drawText(r.translated(dx, dy), flags, text);
    }
    p.setPen(fill);
    p.drawText(r, flags, text);
    p.restore();
}

// Each fill overwrites the middle of the one before: the outline ring, the gold ring lit along the
// top and left, the dark bevel, then the fill starting 3 pixels in. A rect 6 pixels or less across
// shows no fill.
void goldFrame(QPainter& p, QRect r, QColor fill) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.fillRect(r, qc(kOutline));
    p.fillRect(r.adjusted(1, 1, -1, -1), qc(kGold));
    // Light on the top and left edges, shade on the others: a metal rim.
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), qc(kGoldLight));
    p.fillRect(QRect(r.left() + 1, r.top() + 1, 1, r.height() - 2), qc(kGoldLight));
    p.fillRect(r.adjusted(2, 2, -2, -2), qc(kGoldDark));
    p.fillRect(r.adjusted(3, 3, -3, -3), fill);
    p.restore();
}

void flatBox(QPainter& p, QRect r, Rgb fill, Rgb edge) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, qc(edge));
    p.fillRect(r.adjusted(1, 1, -1, -1), qc(fill));
    p.restore();
}

void button(QPainter& p, QRect r, const QString& text, bool greyed, const QFont& font) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Layered like goldFrame, but with a one-pixel border. The gradient jumps from the 35 percent
    // blend at 0.48 to the bottom colour at 0.52, giving a hard split between upper and lower
    // halves, then darkens toward the outline at the foot.
    p.fillRect(r, qc(kOutline));
    const QRect border = r.adjusted(1, 1, -1, -1);
    p.fillRect(border, qc(greyed ? kGreyEdge : kGold));
    const QRect body = border.adjusted(1, 1, -1, -1);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, qc(greyed ? kGreyTop : kButtonTop));
    g.setColorAt(0.48,
                 mix(qc(greyed ? kGreyTop : kButtonTop), qc(greyed ? kGreyBottom : kButtonBottom), 0.35));
    g.setColorAt(0.52, qc(greyed ? kGreyBottom : kButtonBottom));
    g.setColorAt(1, mix(qc(greyed ? kGreyBottom : kButtonBottom), qc(kOutline), 0.3));
    p.fillRect(body, g);
    // Glint along the top, shade along the bottom.
    p.fillRect(QRect(body.left(), body.top(), body.width(), 1),
               greyed ? QColor(120, 118, 114) : QColor(220, 140, 90));
    p.fillRect(QRect(body.left(), body.bottom(), body.width(), 1), QColor(0, 0, 0, 120));
    // Small gold studs in the corners.
    if (!greyed && body.height() >= 14) {
        for (const QPoint c : {body.topLeft() + QPoint(2, 2), body.topRight() + QPoint(-3, 2),
                               body.bottomLeft() + QPoint(2, -3), body.bottomRight() + QPoint(-3, -3)}) {
            p.fillRect(QRect(c, QSize(2, 2)), qc(kGoldLight));
        }
    }
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The label moves half a pixel down, and greyed labels get a fainter outline, alpha 140
    // against 230.
    outlinedText(p, QRectF(body).translated(0, 0.5), Qt::AlignCenter, text,
                 qc(greyed ? kGreyText : kButtonText), QColor(20, 6, 2, greyed ? 140 : 230));
    p.restore();
}

// A kite whose side points sit a quarter of the half-height above centre, so the stone is longer
// below. A soft halo lies behind it, and over it a translucent table and a bright glint kept at
// least 0.7 pixels in radius for tiny stones.
void gem(QPainter& p, QRectF r, QColor colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = r.center();
    const double hw = r.width() / 2, hh = r.height() / 2;
    QPainterPath outer;
    outer.moveTo(c.x(), r.top());
    outer.lineTo(r.right(), c.y() - hh * 0.25);
    outer.lineTo(c.x(), r.bottom());
    outer.lineTo(r.left(), c.y() - hh * 0.25);
    outer.closeSubpath();
    // Soft glow behind the stone.
    QRadialGradient glow(c, std::max(hw, hh) * 1.5);
    QColor halo = colour;
    halo.setAlpha(90);
    glow.setColorAt(0, halo);
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, hw * 1.5, hh * 1.4);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(220));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(300), 0.8));
    p.drawPath(outer);
    // Facets.
    QPainterPath table;
    table.moveTo(c.x(), r.top() + hh * 0.35);
    table.lineTo(c.x() + hw * 0.5, c.y() - hh * 0.2);
    table.lineTo(c.x(), c.y() + hh * 0.35);
    table.lineTo(c.x() - hw * 0.5, c.y() - hh * 0.2);
    table.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(table);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(c.x() - hw * 0.3, c.y() - hh * 0.45), std::max(0.7, hw * 0.18),
                  std::max(0.7, hh * 0.14));
    p.restore();
}

void pearl(QPainter& p, QRectF r, QColor colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The gradient's centre sits up and to the left of the middle, so the white highlight reads as
    // light from there.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.18, r.height() * 0.2), r.width() * 0.7);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(0.45, colour);
    g.setColorAt(1, colour.darker(260));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(320), 0.8));
    p.drawEllipse(r);
    p.restore();
}

void dialogRim(QPainter& p, QRect r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // Four one-pixel rings, one per inset. An aliased drawRect with a one-pixel pen covers one
    // pixel past the right and bottom of its rect, hence the extra -1. The light line then lies
    // over the top of the gold ring.
    const Rgb rings[] = {kOutline, kGold, kGoldDark, kOutline};
    for (int inset = 0; inset < 4; ++inset) {
        p.setPen(qc(rings[inset]));
        p.drawRect(r.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
    p.setPen(qc(kGoldLight));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.restore();
}

void titleBar(QPainter& p, QRect r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, qc(kOutline));
    const QRect in = r.adjusted(1, 1, -1, -1);
    QLinearGradient g(in.topLeft(), in.bottomLeft());
    g.setColorAt(0, qc(kTitleRed).lighter(135));
    g.setColorAt(0.45, qc(kTitleRed));
    g.setColorAt(1, qc(kTitleRedDark));
    p.fillRect(in, g);
    // A faint diagonal weave gives the red some cloth.
    for (int x = in.left(); x <= in.right(); ++x) {
        for (int y = in.top(); y <= in.bottom(); ++y) {
            if ((x + y) % 4 == 0) p.fillRect(QRect(x, y, 1, 1), QColor(0, 0, 0, 28));
        }
    }
    p.fillRect(QRect(in.left(), in.top(), in.width(), 1), QColor(255, 170, 120, 150));
    p.fillRect(QRect(in.left(), in.bottom(), in.width(), 1), qc(kGold));
    p.restore();
}

namespace {
// An outline ring, a gold border, a dark gradient body two pixels in, and a pale glint on the
// body's top row. It sets no hints and saves no state, leaving that to its callers.
void smallButtonBody(QPainter& p, QRect r) {
    p.fillRect(r, qc(kOutline));
    p.fillRect(r.adjusted(1, 1, -1, -1), qc(kGold));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(110, 40, 26));
    g.setColorAt(1, QColor(48, 12, 8));
    p.fillRect(r.adjusted(2, 2, -2, -2), g);
    p.fillRect(QRect(r.left() + 2, r.top() + 2, r.width() - 4, 1), QColor(210, 130, 90));
}
}  // namespace

void helpButton(QPainter& p, QRect r) {
    p.save();
    smallButtonBody(p, r);
    // The mark scales with the button: an 18-pixel button gives 12-pixel text, and the size never
    // drops below 10.
    p.setFont(song(std::max(10, r.height() - 6), true));
    outlinedText(p, r, Qt::AlignCenter, QStringLiteral("?"), qc(kButtonText));
    p.restore();
}

void closeButton(QPainter& p, QRect r) {
    p.save();
    smallButtonBody(p, r);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The cross spans the middle 40 percent of the button in each direction.
    const QRectF x =
        QRectF(r).adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    // Each line is drawn twice, a thick dark stroke and then a thinner light one on top, so the
    // cross carries its own outline.
    for (const auto& [pen, colour] : {std::pair{3.2, QColor(20, 4, 2)}, {1.8, qc(kButtonText)}}) {
        p.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
    }
    p.restore();
}

// Vertex i sits at startAngle + i * 2π / vertices, with even indices on the outer radius and odd
// ones on the inner, so a five-pointed star needs ten vertices. With an odd count, the last and
// first vertices are both outer.
QPainterPath zigzagPolygon(QPointF centre, int vertices, double outer, double inner, double startAngle) {
    constexpr double kTurn = 2 * 3.14159265358979323846;
    QPainterPath path;
    for (int i = 0; i < vertices; ++i) {
        const double a = startAngle + i * kTurn / vertices;
        const double rad = i % 2 == 0 ? outer : inner;
        const QPointF pt = centre + QPointF(std::cos(a) * rad, std::sin(a) * rad);
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

}  // namespace furnace::art
