// The yardsticks for start-up time and memory: a bare Qt window of the
// simulator's size and, built with FURNACE_BASELINE_TEXT, the same window
// painting one line of the start text in its font (what any window showing
// that text pays for fontconfig and the font itself).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "startup_probe.h"
#ifdef FURNACE_BASELINE_TEXT
#include "app/fonts.h"
#endif

namespace {
class Bare : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGray);
#ifdef FURNACE_BASELINE_TEXT
        p.setFont(furnace::fontFor({furnace::Face::Kai, 15.75, true}));
        p.setPen(QColor(0, 192, 0));
        p.drawText(250, 200, QStringLiteral("单击此窗口继续..."));
#endif
        if (!painted_) QTimer::singleShot(0, reportFirstFrameAndQuit);
        painted_ = true;
    }

private:
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bare w;
    w.setFixedSize(766, 547);
    w.show();
    return QApplication::exec();
}
