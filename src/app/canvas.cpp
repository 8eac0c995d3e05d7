#include "app/canvas.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

Canvas::Canvas(Form1& form, Pictures& pictures, QWidget* parent)
    : QWidget(parent), form_(form), pictures_(pictures) {
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &Canvas::catchUp);
    clock_.start();
}

void Canvas::catchUp() {
    // A modal box inside a handler runs its own event loop; ticks wait until
    // the handler has finished, as every handler runs to its end.
    if (busy_) return;
    busy_ = true;
    form_.w.advanceTo(clock_.elapsed());
    busy_ = false;
    update();
    schedule();
    emit changed();
}

void Canvas::schedule() {
    if (form_.w.closed()) return;
    const auto due = form_.w.nextDue();
    if (!due) {
        tick_.stop();
        return;
    }
    const auto wait = std::max<qint64>(0, *due - clock_.elapsed());
    tick_.start(static_cast<int>(wait));
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || busy_) return;
    // Ticks that fell due before the press come first.
    catchUp();
    busy_ = true;
    form_.w.click(event->position().x(), event->position().y());
    busy_ = false;
    update();
    schedule();
    emit changed();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void Canvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const double ratio = devicePixelRatioF();
    // Between 100 % and 200 % the @2x pictures are scaled down, smoothly.
    if (ratio != 1 && ratio != 2) p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(0, 0, pictures_.background(ratio));
    const auto& controls = form_.w.controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const ControlState& c = *it;
        if (!c.shown || c.def->kind == Kind::Timer) continue;
        if (c.def->kind == Kind::Picture) {
            if (!c.def->hasImage) continue;
            const auto id = static_cast<ControlId>(&c - controls.data());
            // Thirds of a pixel round to the nearest pixel, keeping pictures crisp.
            p.drawPixmap(static_cast<int>(std::lround(c.left)), static_cast<int>(std::lround(c.top)),
                         pictures_.of(id, ratio));
        } else if (!c.caption.empty()) {
            drawLabel(p, c);
        }
    }
    if (!painted_) {
        painted_ = true;
        emit firstPaint();
    }
}

void Canvas::drawLabel(QPainter& p, const ControlState& c) const {
    const QFont font = fontFor(c.def->font, p.device()->devicePixelRatio());
    const QFontMetricsF metrics(font);
    const QRectF box(c.left, c.top, c.def->rect.width, c.def->rect.height);
    if (isNumber(c.caption)) {
        drawNumber(p, c, font, box);
        return;
    }
    const auto lines = wrapLines(c.caption, box.width(),
                                 [&metrics](std::string_view g) { return metrics.horizontalAdvance(qs(g)); });
    p.save();
    p.setClipRect(box);
    p.setFont(font);
    p.setPen(QColor(c.colour.r, c.colour.g, c.colour.b));
    double baseline = box.top() + metrics.ascent();
    for (const auto& line : lines) {
        const QString text = qs(line);
        double x = box.left();
        if (c.def->align == Align::Centre) x += (box.width() - metrics.horizontalAdvance(text)) / 2;
        p.drawText(QPointF(x, baseline), text);
        baseline += lineStep(font);
    }
    p.restore();
}

bool Canvas::isNumber(std::string_view caption) {
    return !caption.empty() &&
           std::all_of(caption.begin(), caption.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

void Canvas::drawNumber(QPainter& p, const ControlState& c, const QFont& font, const QRectF& box) const {
    // A wrapped number shows a wrong figure: a number stays on one line, and
    // one wider than its box grows out of it (a centred one to the left, as
    // counts in the corner of an item do), outlined in black so that it reads
    // over whatever it covers.
    const QFontMetricsF metrics(font);
    const QString text = qs(c.caption);
    const double width = metrics.horizontalAdvance(text);
    const bool fits = width <= box.width();
    double x = box.left();
    if (c.def->align == Align::Centre) x = fits ? x + (box.width() - width) / 2 : box.right() - width;
    const QPointF at(x, box.top() + metrics.ascent());
    p.save();
    p.setClipRect(
        QRectF(std::min(x, box.left()) - 1, box.top(), std::max(width, box.width()) + 2, box.height()));
    p.setFont(font);
    if (!fits) {
        p.setPen(Qt::black);
        for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
            p.drawText(at + d, text);
        }
    }
    p.setPen(QColor(c.colour.r, c.colour.g, c.colour.b));
    p.drawText(at, text);
    p.restore();
}

}  // namespace furnace
