#include "app/main_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QVBoxLayout>

#include "app/game_box.h"

namespace furnace {
namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

void QtHost::messageBox(std::string_view text, std::string_view title) {
    ++boxes_;
    // The box is shown from inside a click; the window behind it should
    // already show what the click did.
    if (window_) window_->repaint();
    GameBox box(qs(title), qs(text), window_);
    box.exec();
}

void QtHost::closeWindow() {
    if (window_) window_->close();
}

MainWindow::MainWindow(RandomSource& rng)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      form_(rng, host_) {
    host_.attach(this);
    Form_Load(form_);
    wireHandlers(form_);
    pictures_ = std::make_unique<Pictures>(form_.w);
    canvas_ = new Canvas(form_, *pictures_, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(qs(furnace::windowTitle()));
    setWindowIcon(QIcon(pictures_->icon()));
}

void MainWindow::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The whole frame, title bar included, is centred; until a window manager
    // has framed the window, its frame is the client area alone.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
    if (frame.size() == size() && !framed_) {
        // The frame is known once the window manager has framed the shown
        // window, before its first frame is painted: centre again then.
        framed_ = true;
        connect(canvas_, &Canvas::firstPaint, this, [this] {
            if (frameGeometry().size() != size()) centre();
        });
    }
}

}  // namespace furnace
