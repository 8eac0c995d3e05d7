/*
 * Drives the session for the desktop window: presses, advisor actions and timer ticks go to the
 * session with the current time, and each returned Outcome goes through follow. follow re-arms the
 * single-shot timer for the session's next due time, repaints unless only the advisor changed,
 * emits changed and opens the game-over box the session holds. Painting replays the session's
 * paint list at the window's scale.
 */
#include "app/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/game_box.h"
#include "app/qtext.h"
#include "app/replay.h"

namespace furnace {

Canvas::Canvas(Session& session, Pictures& pictures, Clock clock, QWidget* parent)
    : QWidget(parent), session_(session), pictures_(pictures), clock_(std::move(clock)) {
    setFixedSize(kClientWidth, kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Single-shot, so each outcome sets the next wake-up afresh.
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &Canvas::catchUp);
    elapsed_.start();
}

void Canvas::setScale(double scale) {
    scale_ = scale;
    setFixedSize(static_cast<int>(std::lround(kClientWidth * scale)),
                 static_cast<int>(std::lround(kClientHeight * scale)));
    update();
}

void Canvas::catchUp() { follow(session_.advanceTo(now())); }

void Canvas::act(AdvisorAction action) { follow(session_.act(action, now())); }

// The outside change is treated as a full one, so the game repaints and a pending box opens.
void Canvas::settle() { follow({true, true, session_.nextDue()}); }

void Canvas::follow(const Outcome& outcome) {
    schedule(outcome.nextDue);
    if (!outcome.changed) return;
    if (!outcome.advisorOnly) update();
    emit changed();
    // boxOpen_ keeps outcomes that arrive while the modal box runs from opening a second box.
    if (session_.box() && !boxOpen_) showBox();
}

void Canvas::schedule(std::optional<std::int64_t> due) {
    if (!due) {
        tick_.stop();
        return;
    }
    // A due time already past gives an interval of 0, which fires on the next pass of the event
    // loop.
    tick_.start(static_cast<int>(std::max<qint64>(0, *due - now())));
}

void Canvas::showBox() {
    // The box is modal: while it is up the session's clock stands still and
    // it refuses presses; the window behind it shows what the press did.
    boxOpen_ = true;
    repaint();
    QtMeasure measure(devicePixelRatioF());
    GameBox box(qs(session_.box()->title), *session_.boxPanel(measure), window(), qs(session_.box()->text));
    box.exec();
    boxOpen_ = false;
    follow(session_.dismissBox(now()));
    if (session_.ended()) emit ended();
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Window pixels divided by the scale give the game's own pixels; at scale 0.75, a press at x
    // 300 lands at x 400.
    follow(session_.press(event->position().x() / scale_, event->position().y() / scale_, now()));
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void Canvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.scale(scale_, scale_);
    const double ratio = devicePixelRatioF() * scale_;
    // Between 100 % and 200 % the @2x pictures are scaled down, smoothly.
    if (ratio != 1 && ratio != 2) p.setRenderHint(QPainter::SmoothPixmapTransform);
    QtMeasure measure(ratio, Surface::Game);
    replay(p, session_.paint(measure), &pictures_, Surface::Game, scale_);
    if (!painted_) {
        painted_ = true;
        emit firstPaint();
    }
}

}  // namespace furnace
