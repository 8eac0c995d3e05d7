#include "app/game_box.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/fonts.h"

namespace furnace {
namespace {

// The colours of the painted panels and their buttons.
const QColor kOutline(6, 5, 4);
const QColor kGold(214, 172, 96);
const QColor kGoldLight(250, 226, 160);
const QColor kGoldDark(112, 80, 38);
const QColor kPanel(30, 24, 22);
const QColor kPanelFoot(19, 15, 14);
const QColor kText(232, 212, 166);
const QColor kButtonTop(128, 52, 30);
const QColor kButtonBottom(62, 20, 12);
const QColor kButtonText(255, 226, 150);

constexpr int kMargin = 24;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 24;
constexpr int kMinWidth = 260;

QFont textFont(double devicePixelRatio) { return fontFor({Face::Song, 9, false}, devicePixelRatio); }
QFont buttonFont(double devicePixelRatio) { return fontFor({Face::Song, 9, true}, devicePixelRatio); }

// The rim of a panel: outline, gold with a light top edge, dark gold.
void rim(QPainter& p, QRect r) {
    p.setBrush(Qt::NoBrush);
    const QColor rings[] = {kOutline, kGold, kGoldDark, kOutline};
    for (int inset = 0; inset < 4; ++inset) {
        p.setPen(rings[inset]);
        p.drawRect(r.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
    p.setPen(kGoldLight);
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
}

void button(QPainter& p, QRect r, bool pressed, const QString& text) {
    p.fillRect(r, kOutline);
    const QRect border = r.adjusted(1, 1, -1, -1);
    p.fillRect(border, kGold);
    const QRect body = border.adjusted(1, 1, -1, -1);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, pressed ? kButtonBottom : kButtonTop);
    g.setColorAt(1, pressed ? kButtonTop.darker(150) : kButtonBottom);
    p.fillRect(body, g);
    p.fillRect(QRect(body.left(), body.top(), body.width(), 1),
               pressed ? QColor(0, 0, 0, 120) : QColor(220, 140, 90));
    const QRect label = body.translated(pressed ? 1 : 0, pressed ? 1 : 0);
    p.setPen(QColor(20, 6, 2));
    p.drawText(label.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(kButtonText);
    p.drawText(label, Qt::AlignCenter, text);
}

}  // namespace

GameBox::GameBox(const QString& title, const QString& text, QWidget* parent, Qt::Alignment align)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      text_(text),
      align_(align) {
    setWindowTitle(title);
    setModal(true);
    const QFontMetrics metrics(textFont(1));
    const QRect ink = metrics.boundingRect(QRect(0, 0, 440, 1000), Qt::AlignLeft | Qt::TextWordWrap, text);
    const int width = std::max(kMinWidth, ink.width() + 2 * kMargin);
    textArea_ = QRect(kMargin, kMargin, width - 2 * kMargin, ink.height());
    placeButtons();
}

void GameBox::addButton(const QString& label, std::function<void()> act) {
    otherLabel_ = label;
    otherAct_ = std::move(act);
    placeButtons();
}

void GameBox::placeButtons() {
    const int top = textArea_.bottom() + 1 + kMargin;
    const int width = textArea_.width() + 2 * kMargin;
    if (otherLabel_.isEmpty()) {
        ok_ = QRect((width - kButtonWidth) / 2, top, kButtonWidth, kButtonHeight);
    } else {
        const int wide = QFontMetrics(buttonFont(1)).horizontalAdvance(otherLabel_) + 24;
        const int both = kButtonWidth + 12 + wide;
        ok_ = QRect((width - both) / 2, top, kButtonWidth, kButtonHeight);
        other_ = QRect(ok_.right() + 1 + 12, top, wide, kButtonHeight);
    }
    setFixedSize(width, ok_.bottom() + 1 + kMargin - 6);
}

void GameBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const double ratio = devicePixelRatioF();
    QLinearGradient body(0, 0, 0, height());
    body.setColorAt(0, kPanel);
    body.setColorAt(1, kPanelFoot);
    p.fillRect(rect(), body);
    rim(p, rect());
    p.setFont(textFont(ratio));
    p.setPen(kText);
    p.drawText(textArea_, static_cast<int>((align_ | Qt::AlignTop).toInt()) | Qt::TextWordWrap, text_);
    p.setFont(buttonFont(ratio));
    button(p, ok_, pressed_ == ok_, QStringLiteral("确定"));
    if (!otherLabel_.isEmpty()) button(p, other_, pressed_ == other_, otherLabel_);
}

void GameBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    for (const QRect& b : {ok_, other_}) {
        if (b.isValid() && b.contains(at)) {
            pressed_ = b;
            update();
        }
    }
}

void GameBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_.isNull()) return;
    const QRect released = pressed_;
    pressed_ = QRect();
    update();
    if (!released.contains(event->position().toPoint())) return;
    if (released == ok_) {
        accept();
    } else if (otherAct_) {
        otherAct_();
    }
}

void GameBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape rejects
}

}  // namespace furnace
