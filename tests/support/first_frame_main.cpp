// The simulator as a player starts it, ending itself well after its first
// painted frame: whether it starts at all, under the faces a machine has.
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include "app/canvas.h"
#include "app/main_window.h"
#include "app/run.h"

int main(int argc, char** argv) {
    return furnace::runSimulator(argc, argv, [](furnace::MainWindow& w) {
        QObject::connect(&w.canvas(), &furnace::Canvas::firstPaint, &w,
                         [] { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); });
    });
}
