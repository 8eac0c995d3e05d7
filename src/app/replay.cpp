#include "app/replay.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include "app/fonts.h"

namespace furnace {
namespace {

QColor qc(Rgb c) { return {c.r, c.g, c.b}; }

void text(QPainter& p, const DrawOp& op) {
    p.save();
    if (op.box.width > 0) p.setClipRect(QRectF(op.box.left, op.box.top, op.box.width, op.box.height));
    p.setFont(fontFor(op.font, p.device()->devicePixelRatio()));
    const QString s = qs(op.text);
    const QPointF at(op.x, op.y);
    if (op.outlined) {
        p.setPen(qc(op.rim));
        for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            p.drawText(at + d, s);
    }
    p.setPen(qc(op.colour));
    p.drawText(at, s);
    p.restore();
}

void button(QPainter& p, const DrawOp& op) {
    QPainterPath path;
    path.addRoundedRect(
        QRectF(op.box.left, op.box.top, op.box.width, op.box.height).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(path, qc(op.colour));
    p.setPen(QPen(qc(op.rim), 1));
    p.drawPath(path);
    DrawOp label = op;
    label.colour = op.ink;
    label.box = {};
    text(p, label);
}

}  // namespace

const QFontMetricsF& QtMeasure::metrics(const FontSpec& font) {
    for (const auto& [known, m] : metrics_) {
        if (known == font) return *m;
    }
    metrics_.emplace_back(font, std::make_unique<QFontMetricsF>(fontFor(font, ratio_)));
    return *metrics_.back().second;
}

double QtMeasure::width(const FontSpec& font, std::string_view text) {
    return metrics(font).horizontalAdvance(qs(text));
}

double QtMeasure::ascent(const FontSpec& font) { return metrics(font).ascent(); }

double QtMeasure::descent(const FontSpec& font) { return metrics(font).descent(); }

void replay(QPainter& p, const DrawList& ops, Pictures* pictures) {
    const double ratio = p.device()->devicePixelRatio();
    for (const DrawOp& op : ops) {
        const QRectF box(op.box.left, op.box.top, op.box.width, op.box.height);
        switch (op.kind) {
            case DrawOp::Kind::Picture:
                if (!pictures) break;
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
                text(p, op);
                break;
            case DrawOp::Kind::Button:
                button(p, op);
                break;
        }
    }
}

}  // namespace furnace
