#pragma once

#include <QWidget>

#include "session/session.h"

namespace furnace {

// The odds advisor 赔率顾问: a window of its own beside the game. It replays
// the panel the session lays out and hands the actions of its buttons back;
// it holds no layout of its own.
class AdvisorWindow : public QWidget {
    Q_OBJECT
public:
    explicit AdvisorWindow(Session& session, QWidget* parent = nullptr);

    // Lays the panel out again for the game as it stands (cheap when
    // nothing the advisor reads changed); while hidden, once it is shown.
    void refresh();
    // Never taller than the game's window nor than the screen's area less a
    // frame `decoration` high.
    void fitScreen(const QRect& area, int decoration);
    const AdvisorPanel& panel() const { return panel_; }

    // Beside `game`'s frame, top edges aligned: to its right, or to its left
    // when the screen has no room there; false, and at the screen's top left,
    // when neither side has room.
    bool placeBeside(const QWidget& game);
    // Puts the frame's top left corner, title bar included, at `at`.
    void placeFrame(QPoint at);
    // The frame, title bar included, as the window system has it now; the
    // client area alone until a window manager has framed the window.
    QRect frame() const;
    // Where the frame is, or was when last shown, or was last placed: what
    // the next run starts from.
    QPoint lastPlace() const;

signals:
    // A button of the panel, or the window's own close button.
    void acted(AdvisorAction action);
    // The right button: the game's menu, at a point of the screen.
    void menuAsked(QPoint at);
    // The first paint after each show: by then a window manager has framed
    // the window.
    void firstPaint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    // A window manager has put a frame around the window.
    bool framed() const;

    Session& session_;
    AdvisorPanel panel_;
    bool painted_ = false;
    bool laidOut_ = false;  // the panel is the game's as it stood at the last refresh
    QPoint place_;
    double room_ = 1e6;  // what the screen leaves for the window, frame excluded
};

}  // namespace furnace
