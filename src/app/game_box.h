#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>

namespace furnace {

// The game's modal box: a dark panel with a gold rim, its text in the Song
// face and a painted 确定 button, and if asked a second button beside it
// that acts without closing the box. OK, Return, Escape and closing the box
// all close it.
class GameBox : public QDialog {
    Q_OBJECT
public:
    GameBox(const QString& title, const QString& text, QWidget* parent = nullptr,
            Qt::Alignment align = Qt::AlignHCenter);
    // The second button: its label and what it does.
    void addButton(const QString& label, std::function<void()> act);

    const QString& text() const { return text_; }
    // Where the buttons lie, in the box's coordinates.
    QRect okButton() const { return ok_; }
    QRect otherButton() const { return other_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeButtons();

    QString text_;
    Qt::Alignment align_;
    QRect textArea_;
    QRect ok_;
    QRect other_;
    QString otherLabel_;
    std::function<void()> otherAct_;
    QRect pressed_;  // the button held down, if any
};

}  // namespace furnace
