#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>

#include "session/box.h"

namespace furnace {

// The game's modal box, painted from the box the session lays out (the
// panel, its title, its text and 确定), and if asked a second button beside
// 确定 that acts without closing the box. 确定, the keys the session gives
// the box and closing the box all close it.
class GameBox : public QDialog {
    Q_OBJECT
public:
    GameBox(const QString& title, const QString& text, QWidget* parent = nullptr,
            Qt::Alignment align = Qt::AlignHCenter);
    // A box laid out already, such as the help or the game-over box; `text`
    // is what it says, for text().
    GameBox(const QString& title, BoxPanel panel, QWidget* parent = nullptr, const QString& text = {});
    // The second button: its label and what it does.
    void addButton(const QString& label, std::function<void()> act);

    const QString& text() const { return text_; }
    const BoxPanel& panel() const { return panel_; }
    // Where the buttons lie, in the box's coordinates.
    QRect okButton() const { return button(0); }
    QRect otherButton() const { return button(1); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();
    void take(BoxPanel panel);
    QRect button(std::size_t i) const;
    int buttonAt(QPointF at) const;

    QString text_;
    BoxAlign align_ = BoxAlign::Centre;
    QString otherLabel_;
    std::function<void()> otherAct_;
    BoxPanel panel_;
    int pressed_ = -1;  // the button held down, if any
};

}  // namespace furnace
