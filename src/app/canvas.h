#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "app/pictures.h"
#include "flow/wiring.h"
#include "ui/form1.h"

namespace furnace {

// The one widget of the window: paints the control table in drawing order,
// turns left-button presses into clicks at a point, and drives the timers of
// the virtual clock from real time.
class Canvas : public QWidget {
    Q_OBJECT
public:
    Canvas(Form1& form, Pictures& pictures, QWidget* parent = nullptr);

    // Feeds the virtual clock up to the real time elapsed since start.
    void catchUp();

signals:
    void firstPaint();
    // A click or a tick has run: the game may have changed.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The game takes a double-click as one click: the second press does nothing.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void schedule();
    void drawLabel(class QPainter& p, const ControlState& c) const;
    void drawNumber(QPainter& p, const ControlState& c, const QFont& font, const QRectF& box) const;
    static bool isNumber(std::string_view caption);

    Form1& form_;
    Pictures& pictures_;
    QElapsedTimer clock_;
    QTimer tick_;
    bool busy_ = false;
    bool painted_ = false;
};

}  // namespace furnace
