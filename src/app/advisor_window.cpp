#include "app/advisor_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/placement.h"
#include "app/replay.h"

namespace furnace {
namespace {

// A window of its own: as tall as the game, or as the screen allows,
// whatever the panel holds.
constexpr AdvisorFit kFit = AdvisorFit::GameHeight;

}  // namespace

AdvisorWindow::AdvisorWindow(Session& session, QWidget* parent)
    // A tool window of the game's: the window manager keeps it above the
    // game, so that where a small screen makes them overlap a click on the
    // game does not bury it.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setWindowTitle(QStringLiteral("赔率顾问"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The player plays in the game's window: showing the advisor never takes
    // the keyboard from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    refresh();
}

void AdvisorWindow::refresh() {
    // Hidden, it keeps only its size, which the placement reads: laying the
    // panel out measures every text of it, which can wait until it is shown
    // (at the start, until the game's first frame is up).
    if (!isVisible()) {
        setFixedSize(static_cast<int>(kAdvisorWidth), static_cast<int>(advisorHeight(room_, 0, kFit)));
        laidOut_ = false;
        return;
    }
    layOut();
}

void AdvisorWindow::showEvent(QShowEvent* /*event*/) {
    if (!laidOut_) layOut();
}

void AdvisorWindow::layOut() {
    QtMeasure measure(devicePixelRatioF());
    panel_ = session_.advisorView(measure, room_, kFit);
    laidOut_ = true;
    const int before = height();
    setFixedSize(static_cast<int>(kAdvisorWidth), static_cast<int>(panel_.height));
    // Qt resizes a shown window by its client area, which moves the frame
    // wherever Qt has not yet learnt where the window manager put it: the
    // frame goes back to its place.
    if (height() != before && isVisible()) placeFrame(place_);
    update();
}

void AdvisorWindow::fitScreen(const QRect& area, int decoration) {
    room_ = area.height() - decoration;
    refresh();
}

void AdvisorWindow::wheelEvent(QWheelEvent* event) {
    // A notch is 120 eighths of a degree; a wheel turned away from the player moves the content down.
    if (session_.wheelAdvisor(-event->angleDelta().y() / 120.0)) {
        refresh();
        event->accept();
    }
}

bool AdvisorWindow::placeBeside(const QWidget& game) {
    const QScreen* screen = game.screen() ? game.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // Until the window manager has framed this window, its frame is taken
    // to be the game's.
    const QSize border = isVisible() ? frame().size() - size() : game.frameGeometry().size() - game.size();
    bool beside = false;
    // With no room either side, F2 shows it at the screen's left edge: over
    // the item's description and the log of a game centred there, clear of
    // the furnace panels and the furnaces.
    placeFrame(advisorPlace(game.frameGeometry(), size() + border, area, beside));
    return beside;
}

void AdvisorWindow::placeFrame(QPoint at) {
    place_ = at;
    // Once framed, the window is placed by its client area, offset by the
    // frame margins read afresh: where Qt places a frame itself, the result
    // depends on when it last read the margins and on how the window was
    // first shown, and a title bar can land off the screen. Until then, Qt
    // takes the place as the frame's when it shows the window.
    const QWindow* window = windowHandle();
    const QMargins margins = window && window->handle() ? window->frameMargins() : QMargins();
    if (margins.isNull()) {
        move(at);
    } else {
        setGeometry(QRect(at + QPoint(margins.left(), margins.top()), size()));
    }
}

QRect AdvisorWindow::frame() const {
    const QWindow* window = windowHandle();
    return window && window->handle() ? window->frameGeometry() : QRect(pos(), size());
}

QPoint AdvisorWindow::lastPlace() const { return isVisible() && framed() ? frame().topLeft() : place_; }

bool AdvisorWindow::framed() const {
    const QWindow* window = windowHandle();
    return window && window->handle() && !window->frameMargins().isNull();
}

void AdvisorWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    replay(p, panel_.ops, nullptr);
    if (!painted_) {
        painted_ = true;
        emit firstPaint();
    }
}

void AdvisorWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const DrawOp* b = buttonAt(panel_.ops, event->position().x(), event->position().y()))
        emit acted(b->action);
}

// The second press of a double-click is not a second click.
void AdvisorWindow::mouseDoubleClickEvent(QMouseEvent* /*event*/) {}

void AdvisorWindow::contextMenuEvent(QContextMenuEvent* event) { emit menuAsked(event->globalPos()); }

void AdvisorWindow::hideEvent(QHideEvent* /*event*/) {
    // Still framed here: once hidden, the window manager lets go of the
    // frame and puts the client area where the frame was.
    if (framed()) place_ = frame().topLeft();
    painted_ = false;
}

void AdvisorWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit acted(AdvisorAction::Hide);
}

}  // namespace furnace
