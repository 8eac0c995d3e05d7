#include "app/main_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
#include <sstream>

#include "app/game_box.h"
#include "app/qtext.h"
#include "model/version.h"
#include "odds_report/report.h"

namespace furnace {
MainWindow::MainWindow(RandomSource& rng, Canvas::Clock clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      session_(rng, clock ? clock() : 0) {
    pictures_ = std::make_unique<Pictures>(session_.form().w);
    canvas_ = new Canvas(session_, *pictures_, std::move(clock), this);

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
    // The game-over box was dismissed: the program ends, as the game does.
    connect(canvas_, &Canvas::ended, this, &QWidget::close);

    // F1 and F2 work in either window.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this, [this] { toggleAdvisor(); });
    f2->setContext(Qt::ApplicationShortcut);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { showHelp(); });
    f1->setContext(Qt::ApplicationShortcut);

    menu_ = new QMenu(this);
    menu_->addAction(QStringLiteral("赔率顾问\tF2"), this, [this] { toggleAdvisor(); });
    menu_->addAction(QStringLiteral("赔率报告"), this, [this] { openReport(); });
    menu_->addAction(QStringLiteral("帮助\tF1"), this, [this] { showHelp(); });
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // Not exec(): the game's timers go on while the menu is open.
    menu_->popup(event->globalPos());
}

void MainWindow::restoreAdvisor() {
    const QSettings settings;
    if (settings.contains(QStringLiteral("advisor/position"))) {
        advisor_->move(settings.value(QStringLiteral("advisor/position")).toPoint());
    } else {
        advisor_->placeBeside(*this);
    }
    if (settings.value(QStringLiteral("advisor/visible"), true).toBool()) canvas_->act(AdvisorAction::Show);
}

void MainWindow::toggleAdvisor() {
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
}

void MainWindow::rememberAdvisor() const {
    QSettings settings;
    settings.setValue(QStringLiteral("advisor/visible"), advisor_->isVisible());
    settings.setValue(QStringLiteral("advisor/position"), advisor_->pos());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    rememberAdvisor();
    advisor_->close();
    event->accept();
}

void MainWindow::showHelp() {
    const QString text =
        QStringLiteral(
            "<b>怎么玩</b><br>"
            "单击欢迎文字，再选一个职业；单击加工炉列表中的装备。<br>"
            "加工：每次加工提升一级，失败可能掉级；自动加工一直加工到 +10 或 +15。<br>"
            "打孔：右边的打孔炉为装备打孔，+ / − 放置三级幻想之星提高成功率；失败可能爆掉装备。<br>"
            "材料查询 / 打孔查询：看一看到现在一共花了多少。× 重新开始。<br><br>"
            "<b>赔率顾问</b><br>"
            "在游戏旁边给出当前装备的准确赔率：成功率、到 +10 和 +15 "
            "的花费、打孔的最省方案和你的运气。<br><br>"
            "<b>按键</b><br>F1 帮助　F2 显示或隐藏赔率顾问　右键 菜单<br><br>"
            "版本 %1")
            .arg(qs(kVersion));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("帮助"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void MainWindow::openReport() {
    std::ostringstream page;
    try {
        odds::writeReport(page, odds::Language::Chinese);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("赔率报告"),
                             QStringLiteral("赔率报告写不出来：%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    // A file of our own in the temporary folder, not a fixed name another
    // user could have put there first.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("furnace-odds-XXXXXX.html")));
    file.setAutoRemove(false);
    if (!file.open()) return;
    const std::string html = page.str();
    file.write(html.data(), static_cast<qint64>(html.size()));
    file.close();
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()));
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
