#include "app/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "app/fonts.h"
#include "app/game_box.h"
#include "app/placement.h"
#include "app/qtext.h"
#include "app/replay.h"
#include "model/version.h"
#include "odds_report/report.h"
#include "session/view.h"

namespace furnace {
namespace {

// Qt's own widgets in the colours of the game's painted panels; their font
// is set as a font, which keeps the crisp strikes a style sheet's would lose.
QString gameLook(const char* widget) {
    return QStringLiteral(
               "%1 { background: rgb(30, 24, 22); color: rgb(232, 212, 166); border: 2px solid "
               "rgb(214, 172, 96); padding: 3px; }")
        .arg(QLatin1String(widget));
}

constexpr FontSpec kLookFont{Face::Song, 9, false};

constexpr int kHintMilliseconds = 12000;

}  // namespace

MainWindow::MainWindow(RandomSource& rng, Canvas::Clock clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      session_(rng, clock ? clock() : 0) {
    pictures_ = std::make_unique<Pictures>(session_.form().w);
    canvas_ = new Canvas(session_, *pictures_, std::move(clock), this);
    // The player's prices outlive a game and the program; anything else
    // kept there (another version's, or edited by hand) is left unused.
    const QString prices = QSettings().value(QStringLiteral("advisor/prices")).toString();
    if (const auto kept = odds::pricesFromText(prices.toStdString())) session_.setPrices(*kept);
    keptPrices_ = session_.advisorSettings().prices;
    workClock_.start();
    session_.setWorkClock([this] { return static_cast<double>(workClock_.nsecsElapsed()) / 1e6; });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(qs(furnace::windowTitle()));
    setWindowIcon(QIcon(pictures_->icon()));

    // The advisor stays hidden until restoreAdvisor has placed it.
    canvas_->act(AdvisorAction::Hide);
    advisor_ = new AdvisorWindow(session_, this);
    advisor_->setWindowIcon(windowIcon());
    connect(canvas_, &Canvas::changed, this, &MainWindow::followAdvisor);
    connect(advisor_, &AdvisorWindow::acted, canvas_, &Canvas::act);
    // The same menu in either window.
    connect(advisor_, &AdvisorWindow::menuAsked, this, [this](QPoint at) { menu_->popup(at); });
    // Each time the advisor is shown, its place is judged again by the frame
    // the window manager has given it, title bar included.
    connect(advisor_, &AdvisorWindow::firstPaint, this,
            [this] { QTimer::singleShot(0, this, [this] { keepAdvisorOnScreen(); }); });
    // The game-over box was dismissed: the program ends, as the game does.
    connect(canvas_, &Canvas::ended, this, &QWidget::close);

    // F1 and F2 work in either window.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this, [this] { toggleAdvisor(); });
    f2->setContext(Qt::ApplicationShortcut);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { showHelp(); });
    f1->setContext(Qt::ApplicationShortcut);
    // A screen unplugged, or a laptop undocked: neither window is left off every screen.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { keepOnScreen(); });

    menu_ = new QMenu(this);
    menu_->setFont(fontFor(kLookFont, devicePixelRatioF()));
    menu_->setStyleSheet(
        gameLook("QMenu") +
        QStringLiteral("QMenu::item { padding: 4px 22px 4px 14px; }"
                       "QMenu::item:selected { background: rgb(128, 52, 30); color: rgb(255, "
                       "226, 150); }"));
    menu_->addAction(QStringLiteral("赔率顾问\tF2"), this, [this] { toggleAdvisor(); });
    menu_->addAction(QStringLiteral("赔率报告"), this, [this] { openReport(); });
    menu_->addAction(QStringLiteral("帮助\tF1"), this, [this] { showHelp(); });
}

MainWindow::~MainWindow() {
    // A browser still being started as the program ends is stopped with it,
    // and says nothing: no box over a window that is going.
    for (QProcess* opener : findChildren<QProcess*>()) opener->disconnect(this);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QPoint at = frameGeometry().topLeft();
    const QPoint by = at - gameAt_;
    const QRect was(gameAt_, frameGeometry().size());
    gameAt_ = at;
    // Beside where the game was, the advisor keeps to it; the window system
    // reporting where it really put the game moves it too.
    const QRect advisor(advisor_->lastPlace(), advisor_->frame().size());
    if (!by.isNull() && besideOf(was, advisor)) advisor_->placeFrame(advisor.topLeft() + by);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // Not exec(): the game's timers go on while the menu is open.
    menu_->popup(event->globalPos());
}

namespace {

QList<QRect> availableAreas() {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens()) areas.push_back(s->availableGeometry());
    return areas;
}

}  // namespace

void MainWindow::restoreAdvisor() {
    const QSettings settings;
    const QVariant saved = settings.value(QStringLiteral("advisor/position"));
    // Beside the game last time: beside it again, not at the frame's old
    // place, which a fractional scale can have rounded a pixel off.
    const bool besideBefore = settings.value(QStringLiteral("advisor/beside"), false).toBool();
    const QSize frame = advisor_->size() + (frameGeometry().size() - size());
    bool shown = settings.value(QStringLiteral("advisor/visible"), true).toBool();
    // A place on a screen that is gone, or a value that is no place, is
    // forgotten: the advisor goes beside the game.
    advisorBeside_ = besideBefore || !(saved.typeId() == QMetaType::QPoint &&
                                       wholeOnScreen(QRect(saved.toPoint(), frame), availableAreas()));
    if (!advisorBeside_) {
        advisor_->placeFrame(saved.toPoint());
    } else if (!advisor_->placeBeside(*this)) {
        // No room beside the game: rather than cover it, the advisor waits
        // for F2, and says so where a player looks.
        if (shown)
            showHint(QStringLiteral("屏幕上放不下赔率顾问：按 F2 显示（会盖住游戏的一部分），右键有菜单。"));
        shown = false;
    }
    if (shown) canvas_->act(AdvisorAction::Show);
}

void MainWindow::showHint(const QString& text) {
    delete hint_;
    auto* hint = new QLabel(text, this);
    hint->setStyleSheet(gameLook("QLabel"));
    hint->setFont(fontFor(kLookFont, devicePixelRatioF()));
    // Presses go through to the game beneath.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->adjustSize();
    hint->move((width() - hint->width()) / 2, 4);
    hint->show();
    QTimer::singleShot(kHintMilliseconds, hint, &QObject::deleteLater);
    hint_ = hint;
}

void MainWindow::keepOnScreen() {
    if (!wholeOnScreen(frameGeometry(), availableAreas())) centre();
    keepAdvisorOnScreen();
}

void MainWindow::keepAdvisorOnScreen() {
    // Beside the game, tops aligned now that both frames are known; or where
    // it was left, if all of that frame is on a screen.
    if (!advisorBeside_ && wholeOnScreen(advisor_->frame(), availableAreas())) return;
    advisor_->placeBeside(*this);
    advisorBeside_ = true;
}

void MainWindow::toggleAdvisor() {
    delete hint_;
    canvas_->act(AdvisorAction::Toggle);
    if (advisor_->isVisible()) advisor_->raise();
    rememberAdvisor();
}

void MainWindow::followAdvisor() {
    if (!session_.advisorShown()) {
        advisor_->hide();
        return;
    }
    advisor_->refresh();
    advisor_->show();
    canvas_->rearm();
    if (session_.advisorSettings().prices != keptPrices_) {
        keptPrices_ = session_.advisorSettings().prices;
        QSettings().setValue(QStringLiteral("advisor/prices"),
                             QString::fromStdString(odds::pricesText(keptPrices_)));
    }
}

void MainWindow::rememberAdvisor() const {
    QSettings settings;
    settings.setValue(QStringLiteral("advisor/visible"), advisor_->isVisible());
    settings.setValue(QStringLiteral("advisor/position"), advisor_->lastPlace());
    // Beside the game: where the next run puts it again.
    settings.setValue(QStringLiteral("advisor/beside"),
                      besideOf(frameGeometry(), QRect(advisor_->lastPlace(), advisor_->frame().size())));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    rememberAdvisor();
    advisor_->close();
    event->accept();
}

void MainWindow::showHelp() {
    QtMeasure measure(devicePixelRatioF());
    // On a short screen (a high scale on a laptop) the help is laid out
    // wider, so that its 确定 stays on the screen.
    const QScreen* on = screen();
    const QRect area = on ? on->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const QSize border = frameGeometry().size() - size();
    GameBox box(
        QStringLiteral("帮助"),
        layoutHelp(HelpFacts{}, measure, area.width() - border.width(), area.height() - border.height()),
        this);
    box.exec();
}

namespace {

// The report is kept where the player keeps files, the documents folder, or
// in the program's data folder on a system without one: it outlives the
// program, to be opened again or shared.
QString reportFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace

void MainWindow::openReport() {
    const auto unwritten = [this](const QString& why) {
        GameBox box(QStringLiteral("赔率报告"), QStringLiteral("赔率报告写不出来：%1").arg(why), this,
                    Qt::AlignLeft);
        box.exec();
    };
    std::ostringstream page;
    try {
        // At the player's prices, as the advisor gives its figures.
        odds::writeReport(page, odds::Language::Chinese, session_.advisorSettings().prices);
    } catch (const std::exception& e) {
        unwritten(QString::fromUtf8(e.what()));
        return;
    }
    const QString folder = reportFolder();
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    QDir().mkpath(folder);
    // Written anew on every click, whole or not at all: a write that stops
    // short leaves the report of the last click, never a cut page.
    QSaveFile file(QDir(folder).filePath(QStringLiteral("赔率报告.html")));
    if (!file.open(QIODevice::WriteOnly)) {
        unwritten(QStringLiteral("文件夹 %1 里建不了文件（%2）。").arg(native(folder), file.errorString()));
        return;
    }
    // A write that stops short (a disk nearly full) is carried on until it is
    // done or the system says why it cannot be; a file left uncommitted is
    // discarded.
    const std::string html = page.str();
    bool written = true;
    for (qint64 at = 0, size = static_cast<qint64>(html.size()); written && at < size;) {
        const qint64 n = file.write(html.data() + at, size - at);
        written = n > 0;
        at += std::max<qint64>(n, 0);
    }
    if (!written || !file.commit()) {
        unwritten(
            QStringLiteral("文件 %1 写入失败（%2）。").arg(native(file.fileName()), file.errorString()));
        return;
    }
    report_ = file.fileName();
    const QString path = native(report_);
    // The opener's own exit status tells whether a browser took the page:
    // starting it says nothing of that.
    auto* opener = new QProcess(this);
    const auto failed = [this, opener, path] {
        opener->deleteLater();
        GameBox box(QStringLiteral("赔率报告"),
                    QStringLiteral("没有浏览器打开赔率报告。报告已写在这个文件里，可以用浏览器打开它：\n%1")
                        .arg(path),
                    this, Qt::AlignLeft);
        box.addButton(QStringLiteral("复制路径"), [path] { QGuiApplication::clipboard()->setText(path); });
        box.exec();
    };
    connect(opener, &QProcess::errorOccurred, this, [failed](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) failed();
    });
    connect(opener, &QProcess::finished, this, [opener, failed](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit) {
            failed();
        } else {
            opener->deleteLater();
        }
    });
    opener->start(opener_, {report_});
}

void MainWindow::centre() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The whole frame, title bar included, with the advisor's frame beside
    // it (framed alike); until a window manager has framed the window, its
    // frame is the client area alone.
    const QSize decoration = frameGeometry().size() - size();
    // A screen too small for the window at its scale (a laptop at 200 %)
    // gets the whole window, drawn smaller.
    const QRect area = screen->availableGeometry();
    const double scale =
        gameScale({static_cast<double>(area.width()), static_cast<double>(area.height())},
                  {static_cast<double>(decoration.width()), static_cast<double>(decoration.height())});
    if (scale != canvas_->scale()) {
        canvas_->setScale(scale);
        setFixedSize(canvas_->size());
    }
    advisor_->fitScreen(screen->availableGeometry(), decoration.height());
    // Placing both: the advisor is not dragged along by this move.
    gameAt_ = placeGame(frameGeometry().size(), advisor_->size() + decoration, screen->availableGeometry());
    move(gameAt_);
    if (decoration == QSize(0, 0) && !framed_) {
        // The frame is known once the window manager has framed the shown
        // window, before its first frame is painted: place both again then.
        framed_ = true;
        connect(canvas_, &Canvas::firstPaint, this, [this] {
            if (frameGeometry().size() == size()) return;
            centre();
            if (advisorBeside_) advisor_->placeBeside(*this);
        });
    }
}

}  // namespace furnace
