/*
 * A modal game-style message box whose look comes from a laid-out BoxPanel: painting replays the
 * panel's draw list, and clicks are hit-tested against its button rectangles. One constructor
 * takes a ready panel. The other lays out a title and text itself, and the box is laid out again
 * when addButton adds the one extra button. Button 0 accepts the dialog; any other button runs the
 * added action without closing it. Return, Enter and Escape go through the shared key rule.
 */
#include "app/game_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/qtext.h"
#include "app/replay.h"

namespace furnace {

GameBox::GameBox(const QString& title, const QString& text, QWidget* parent, Qt::Alignment align)
    : GameBox(title, BoxPanel{}, parent, text) {
    align_ = align.testFlag(Qt::AlignLeft) ? BoxAlign::Left : BoxAlign::Centre;
    layOut();
}

GameBox::GameBox(const QString& title, BoxPanel panel, QWidget* parent, const QString& text)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      text_(text) {
    setWindowTitle(title);
    setModal(true);
    take(std::move(panel));
}

// A second call replaces the label and the action; the box holds only one extra button.
void GameBox::addButton(const QString& label, std::function<void()> act) {
    otherLabel_ = label;
    otherAct_ = std::move(act);
    layOut();
}

void GameBox::layOut() {
    QtMeasure measure(devicePixelRatioF());
    std::vector<std::string> more;
    if (!otherLabel_.isEmpty()) more.push_back(otherLabel_.toStdString());
    take(layoutBox(windowTitle().toStdString(), text_.toStdString(), measure, align_, more));
}

void GameBox::take(BoxPanel panel) {
    panel_ = std::move(panel);
    setFixedSize(static_cast<int>(std::lround(panel_.width)), static_cast<int>(std::lround(panel_.height)));
    update();
}

QRect GameBox::button(std::size_t i) const {
    if (i >= panel_.buttons.size()) return {};
    const Rect& r = panel_.buttons[i];
    return QRectF(r.left, r.top, r.width, r.height).toRect();
}

int GameBox::buttonAt(QPointF at) const {
    for (std::size_t i = 0; i < panel_.buttons.size(); ++i) {
        if (panel_.buttons[i].contains(at.x(), at.y())) return static_cast<int>(i);
    }
    return -1;
}

void GameBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    replay(p, panel_.ops, nullptr);
}

void GameBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = buttonAt(event->position());
}

// A button acts when the press and the release are both on it.
void GameBox::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no press on a button, as after a press beside one, does nothing.
    if (event->button() != Qt::LeftButton || pressed_ < 0) return;
    const int released = buttonAt(event->position());
    const bool same = released == pressed_;
    pressed_ = -1;
    if (!same) return;
    if (released == 0) {
        accept();
    } else if (otherAct_) {
        otherAct_();
    }
}

void GameBox::keyPressEvent(QKeyEvent* event) {
    Key key = Key::Other;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = Key::Return;
    if (event->key() == Qt::Key_Escape) key = Key::Escape;
    if (keyCommand(key, true) == KeyCommand::CloseBox) {
        accept();
        return;
    }
    event->ignore();
}

}  // namespace furnace
