// A bare Qt window of the simulator's size that paints one line of Chinese
// in the start screen's font: what any window showing that text pays for
// fontconfig and the font itself.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "app/fonts.h"
#include "startup_probe.h"

namespace {
class Text : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGray);
        p.setFont(furnace::fontFor({furnace::Face::Kai, 15.75, true}));
        p.setPen(QColor(0, 192, 0));
        p.drawText(250, 200, QStringLiteral("单击此窗口继续..."));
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
    Text w;
    w.setFixedSize(766, 547);
    w.show();
    return QApplication::exec();
}
