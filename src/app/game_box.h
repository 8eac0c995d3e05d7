#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

namespace furnace {

// The game's modal box: a dark panel with a gold rim, its text in the Song
// face and a painted 确定 button. OK, Return, Escape and closing the box all
// close it.
class GameBox : public QDialog {
    Q_OBJECT
public:
    GameBox(const QString& title, const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Where the 确定 button lies, in the box's coordinates.
    QRect okButton() const { return ok_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString text_;
    QRect textArea_;
    QRect ok_;
    bool pressed_ = false;
};

}  // namespace furnace
