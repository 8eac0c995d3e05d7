#include "app/run.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "app/fonts.h"
#include "app/main_window.h"
#include "model/version.h"

namespace furnace {
namespace {

constexpr const char* kUsage =
    "Usage: furnace-sim [--help | --version]\n"
    "Opens the furnace simulator's window. It takes no other arguments.\n";

// --help and --version are answered before Qt starts, so they need no display.
std::optional<int> answerAlone(int argc, char** argv) {
    if (argc != 2) return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("furnace-sim %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
    } else {
        return std::nullopt;
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int runSimulator(int argc, char** argv, const std::function<void(MainWindow&)>& shown) {
    if (const auto status = answerAlone(argc, argv)) return *status;
    // The window is laid out in logical pixels and follows the screen's
    // scale factor; pictures and text are drawn at the device's resolution.
    QApplication app(argc, argv);
    // Where QSettings keeps the advisor's place between runs.
    QCoreApplication::setOrganizationName(QStringLiteral("furnace-sim"));
    QCoreApplication::setApplicationName(QStringLiteral("furnace-sim"));
    if (argc > 1) {
        std::fprintf(stderr, "furnace-sim: unexpected argument %s\n%s", argv[1], kUsage);
        return 2;
    }

    // Meanwhile, the first frame's background is decoded on another thread.
    const QScreen* screen = QGuiApplication::primaryScreen();
    PictureAhead background(screen ? screen->devicePixelRatio() : 1.0);

    const FaceChoice faces = chooseFaces(closestChineseFace);
    for (const QString& warning : faces.warnings) std::fprintf(stderr, "%s\n", qPrintable(warning));
    if (!faces.faces) {
        const QString missing = unwrittenCharacters().left(40);
        const QString text =
            QStringLiteral(
                "找不到能写出游戏全部汉字的中文字体（缺：%1）。请安装 fonts-arphic-uming 和 "
                "fonts-arphic-gkai00mp "
                "后再启动模拟器。\n"
                "No installed font has every Chinese character the game writes (missing: %1). Install the "
                "Debian "
                "packages fonts-arphic-uming and fonts-arphic-gkai00mp, then start the simulator again.")
                .arg(missing);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        QMessageBox::critical(nullptr, QStringLiteral("furnace-sim"), text);
        return 1;
    }
    useFaces(*faces.faces);

    ClockSource rng;
    MainWindow window(rng);
    window.pictures().adopt(std::move(background));
    if (!window.pictures().missing().isEmpty()) {
        std::fprintf(stderr, "pictures missing from the build: %s\n",
                     qPrintable(window.pictures().missing().join(QStringLiteral(", "))));
        return 1;
    }
    window.centre();
    window.show();
    if (shown) shown(window);
    // The advisor comes once the game's first frame is up: the player sees
    // the game without waiting for the advisor's panel to be laid out.
    QObject::connect(
        &window.canvas(), &Canvas::firstPaint, &window,
        [&window] { QTimer::singleShot(0, &window, [&window] { window.restoreAdvisor(); }); },
        Qt::SingleShotConnection);
    return QApplication::exec();
}

}  // namespace furnace
