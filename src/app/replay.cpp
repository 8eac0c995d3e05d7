/*
 * Paints the session's draw lists with QPainter and measures text the way it is painted. replay
 * walks the ops in order, so later ones cover earlier ones. Text and button labels go through
 * text(), which on the game surface may draw figures at 1x and enlarge them rather than draw them
 * at the screen's ratio. QtMeasure keeps one metrics object per font and gives widths and line
 * heights from the 1x metrics wherever text() would enlarge, so laid-out text matches what is
 * painted.
 */
#include "app/replay.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

#include "app/fonts.h"

namespace furnace {
namespace {

QColor qc(Rgb c) { return {c.r, c.g, c.b}; }

// Only the game's own surface draws small bold with the struck face; every other surface gets the
// plain one.
SmallBold smallBoldOn(Surface s) { return s == Surface::Game ? SmallBold::Struck : SmallBold::Plain; }

// The text and its outline, in the painter's font.
void letters(QPainter& p, const DrawOp& op, QPointF at) {
    const QString s = qs(op.text);
    // The outline is the text drawn four times, one pixel left, right, up and down, in the rim
    // colour; the text itself then goes on top.
    if (op.outlined) {
        p.setPen(qc(op.rim));
        for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            p.drawText(at + d, s);
    }
    p.setPen(qc(op.colour));
    p.drawText(at, s);
}

// Drawn at 1x on whole logical pixels, then each pixel made ratio × ratio;
// between whole ratios, made the next whole size and smoothed down to it.
void enlarged(QPainter& p, const DrawOp& op, double ratio) {
    const QFont font = fontFor(op.font, 1);
    const QFontMetricsF m(font);
    // Room for the outline and for strokes past the advance.
    const QRect area = QRectF(op.x - 3, op.y - m.ascent() - 2, m.horizontalAdvance(qs(op.text)) + 6,
                              m.ascent() + m.descent() + 4)
                           .toAlignedRect();
    QImage letters1x(area.size(), QImage::Format_ARGB32_Premultiplied);
    letters1x.fill(Qt::transparent);
    QPainter q(&letters1x);
    q.setFont(font);
    letters(q, op, QPointF(op.x, op.y) - area.topLeft());
    q.end();
    // The 1x image is grown by whole pixels without smoothing, then drawn into the logical area.
    // For example, ratio 1.5 makes it twice the size and smooths it down to 1.5; ratio 2 needs no
    // smoothing and keeps the pixels hard.
    const int whole = static_cast<int>(std::ceil(ratio));
    p.setRenderHint(QPainter::SmoothPixmapTransform, ratio != whole);
    p.drawImage(QRectF(area),
                letters1x.scaled(letters1x.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void text(QPainter& p, const DrawOp& op, Surface surface, double ratio) {
    p.save();
    // A box of zero width means the text is not clipped.
    if (op.box.width > 0) p.setClipRect(QRectF(op.box.left, op.box.top, op.box.width, op.box.height));
    // Only the game surface enlarges from 1x; other surfaces always draw at the ratio with a font
    // made for it.
    if (surface == Surface::Game && enlargedFromStrikes(op.font, op.text, ratio)) {
        enlarged(p, op, ratio);
    } else {
        p.setFont(fontFor(op.font, ratio, smallBoldOn(surface)));
        letters(p, op, QPointF(op.x, op.y));
    }
    p.restore();
}

void button(QPainter& p, const DrawOp& op, Surface surface, double ratio) {
    QPainterPath path;
    // Inset by half a pixel so the one-pixel rim falls on whole pixels rather than blurring across
    // two.
    path.addRoundedRect(
        QRectF(op.box.left, op.box.top, op.box.width, op.box.height).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(path, qc(op.colour));
    p.setPen(QPen(qc(op.rim), 1));
    p.drawPath(path);
    // The label is drawn in the button's ink, with its box cleared so the text is not clipped to
    // the button.
    DrawOp label = op;
    label.colour = op.ink;
    label.box = {};
    text(p, label, surface, ratio);
}

}  // namespace

const QFontMetricsF& QtMeasure::metrics(const FontSpec& font) { return find(metrics_, font, ratio_); }

const QFontMetricsF& QtMeasure::metricsAt1x(const FontSpec& font) { return find(metricsAt1x_, font, 1); }

// A linear search suits the few fonts a surface uses. The metrics are held by unique_ptr, so
// references already handed out stay valid when the list grows.
const QFontMetricsF& QtMeasure::find(Known& known, const FontSpec& font, double ratio) const {
    for (const auto& [measured, m] : known) {
        if (measured == font) return *m;
    }
    // Metrics are built with the same small-bold choice that text() uses for this surface, so
    // measured widths fit the painted ones.
    known.emplace_back(font, std::make_unique<QFontMetricsF>(fontFor(font, ratio, smallBoldOn(surface_))));
    return *known.back().second;
}

bool QtMeasure::enlarged(const FontSpec& font, std::string_view text) const {
    return surface_ == Surface::Game && enlargedFromStrikes(font, text, ratio_);
}

double QtMeasure::width(const FontSpec& font, std::string_view text) {
    // Enlarged text is set at 1x and grown by whole pixels, so its width is the 1x advance, not
    // the advance at the screen's ratio.
    if (enlarged(font, text)) return metricsAt1x(font).horizontalAdvance(qs(text));
    return metrics(font).horizontalAdvance(qs(text));
}

// Where figures are enlarged from 1x, lines are set on the 1x baseline too,
// so that a label's text and figures sit as they do at 1x.
double QtMeasure::ascent(const FontSpec& font) {
    return (enlarged(font, {}) ? metricsAt1x(font) : metrics(font)).ascent();
}

double QtMeasure::descent(const FontSpec& font) {
    return (enlarged(font, {}) ? metricsAt1x(font) : metrics(font)).descent();
}

void replay(QPainter& p, const DrawList& ops, Pictures* pictures, Surface surface, double scale) {
    // The ratio combines the device's pixel ratio with the canvas scale; for example, 1.25 × 2
    // gives 2.5, which chooses the @2x pictures and font sizes.
    const double ratio = p.device()->devicePixelRatio() * scale;
    for (const DrawOp& op : ops) {
        const QRectF box(op.box.left, op.box.top, op.box.width, op.box.height);
        switch (op.kind) {
            case DrawOp::Kind::Picture:
                // With no pictures given, picture ops are skipped and everything else is still
                // painted.
                if (!pictures) break;
                // A negative control stands for the background, which has no control of its own.
                p.drawPixmap(QPointF(op.x, op.y),
                             op.control < 0 ? pictures->background(ratio) : pictures->of(op.control, ratio));
                break;
            case DrawOp::Kind::Fill:
                p.fillRect(box, qc(op.colour));
                break;
            case DrawOp::Kind::Frame:
                p.setPen(QPen(qc(op.colour), op.width));
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
                break;
            case DrawOp::Kind::Line:
                p.setPen(QPen(qc(op.colour), op.width));
                p.drawLine(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
                break;
            case DrawOp::Kind::Text:
                text(p, op, surface, ratio);
                break;
            case DrawOp::Kind::Button:
                button(p, op, surface, ratio);
                break;
        }
    }
}

}  // namespace furnace
