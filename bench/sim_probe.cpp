// The simulator, ending itself after its first painted frame.
#include <QObject>
#include <QTimer>

#include "app/canvas.h"
#include "app/main_window.h"
#include "app/run.h"
#include "startup_probe.h"

int main(int argc, char** argv) {
    return furnace::runSimulator(argc, argv, [](furnace::MainWindow& w) {
        QObject::connect(&w.canvas(), &furnace::Canvas::firstPaint, &w,
                         [] { QTimer::singleShot(0, reportFirstFrameAndQuit); });
    });
}
