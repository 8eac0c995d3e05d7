// A bare Qt window of the simulator's size: the yardstick for start-up time
// and memory.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "startup_probe.h"

namespace {
class Bare : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::darkGray);
        if (!painted_) QTimer::singleShot(0, reportFirstFrameAndQuit);
        painted_ = true;
    }

private:
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    Bare w;
    w.setFixedSize(766, 547);
    w.show();
    return QApplication::exec();
}
