#pragma once

#include <QWidget>
#include <vector>

#include "advisor/advisor.h"
#include "ui/form1.h"

namespace furnace {

// The odds advisor 赔率顾问: a window of its own beside the game, painted in
// the game's look from the toolkit-free content. It reads the game after
// every event that changed it and acts on it only through the panel's own
// buttons (按建议放置) and the auto-run speed.
class AdvisorWindow : public QWidget {
    Q_OBJECT
public:
    explicit AdvisorWindow(Form1& form, QWidget* parent = nullptr);

    // Recomputes the content from the game; cheap when nothing it reads changed.
    void refresh();
    const advisor::AdvisorContent& content() const { return content_; }

    // Beside `game`'s frame: to its right, or to its left when the screen
    // has no room there.
    void placeBeside(const QWidget& game);

signals:
    // The advisor acted on the game: the main window should repaint.
    void gameChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Hit {
        QRectF rect;
        std::function<void()> act;
    };

    Form1& form_;
    advisor::Advisor advisor_;
    advisor::AdvisorContent content_;
    std::vector<Hit> hits_;  // the clickable parts of the last painting
};

}  // namespace furnace
