#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/pictures.h"
#include "session/session.h"

namespace furnace {

// The one widget of the game's window, and the desktop's driver of the
// session: it paints the session's paint list, turns left presses into
// presses at a logical point, keeps the one timer the session asks for and
// shows the game-over box the session holds.
class Canvas : public QWidget {
    Q_OBJECT
public:
    // The clock in milliseconds: the time since the canvas was made, unless
    // a test passes its own.
    using Clock = std::function<std::int64_t()>;
    Canvas(Session& session, Pictures& pictures, Clock clock = {}, QWidget* parent = nullptr);

    // One of the advisor's actions, at the current time.
    void act(AdvisorAction action);
    // Time passing: the ticks due by now.
    void catchUp();
    // After the game was changed from outside the session's actions (the
    // screenshot tool, tests): repaint, re-arm the timer, show a box.
    void settle();
    // The timer set again for what the session now needs (the advisor's
    // figures asked for while it was laid out), with no repaint.
    void rearm() { schedule(session_.nextDue()); }
    std::int64_t now() const { return clock_ ? clock_() : elapsed_.elapsed(); }
    // The game's window drawn at `scale` of the screen's pixels to its own
    // (a screen too small for it), presses taken back to its own pixels.
    void setScale(double scale);
    double scale() const { return scale_; }

signals:
    void firstPaint();
    // An action or a tick has run: the game may have changed.
    void changed();
    // The game-over box was dismissed: the program ends.
    void ended();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The game takes a double-click as one click: the second press does nothing.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void follow(const Outcome& outcome);
    void schedule(std::optional<std::int64_t> due);
    void showBox();

    Session& session_;
    Pictures& pictures_;
    QElapsedTimer elapsed_;
    Clock clock_;
    QTimer tick_;
    bool boxOpen_ = false;
    bool painted_ = false;
    double scale_ = 1;
};

}  // namespace furnace
