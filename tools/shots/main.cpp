// Renders the game's main screens into PNG files, for the README and for
// judging the artwork: the window is built as the player sees it, the
// handlers are driven (or the state set) to reach each screen, and the
// canvas is grabbed. Nothing here rolls dice: no attempt is made.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "advisor/advisor.h"
#include "advisor/game_view.h"
#include "app/fonts.h"
#include "app/game_box.h"
#include "app/main_window.h"
#include "app/qtext.h"
#include "flow/furnaces.h"
#include "flow/start_screen.h"
#include "panels/auto_processing.h"
#include "panels/equipment_loss.h"
#include "panels/processing_panel.h"
#include "panels/punching_panel.h"
#include "panels/statistics_window.h"
#include "ui/message_log.h"

namespace {

using namespace furnace;

void log(Form1& f, std::initializer_list<std::string_view> messages) {
    for (const auto m : messages) addMessage(f.w, f.ws.xxts, m);
}

// A staff at level 12 with seven holes and both hidden attributes.
void processingScreen(Form1& f) {
    kaishi_Click(f);
    zhiye_Click(f, 1);
    f.s.jgdj(1) = 12;
    f.s.kongshu(1) = 7;
    f.s.jgyc(1) = 3;
    f.s.dkyc(1) = 2;
    xzb_Click(f, 1);
    log(f, {kProcessingSuccess, kProcessingFailure, kProcessingSuccess, kProcessingSuccess});
}

// A garment with three holes on the punching panel, three boost items placed.
void punchingScreen(Form1& f) {
    kaishi_Click(f);
    zhiye_Click(f, 5);
    dkl_Click(f);
    f.s.jgdj(19) = 8;
    f.s.kongshu(19) = 3;
    xzb_Click(f, 19);
    for (int i = 0; i < 3; ++i) jia_Click(f);
    log(f, {kPunchingSuccess, kPunchingSuccess, kPunchingFailure, kPunchingSuccess});
}

// The punching panel with many boost items placed, one + at a time.
std::function<void(Form1&)> boosted(int count) {
    return [count](Form1& f) {
        punchingScreen(f);
        for (int i = 3; i < count; ++i) jia_Click(f);
    };
}

void statisticsScreen(Form1& f) {
    processingScreen(f);
    f.s.jbzs = 48210;
    f.s.wnzs = 186;
    f.s.sxzs = 14;
    for (int t = 1; t <= 7; ++t) f.s.clsl(t) = std::int64_t{10} * (8 - t);
    chaxun_Click(f);
}

QImage grabScreen(const std::function<void(Form1&)>& setup) {
    ScriptedSource rng;
    MainWindow window(rng);
    if (setup) setup(window.form());
    window.show();
    return window.canvas().grab().toImage();
}

// The game and the advisor beside it, as the two windows stand.
QImage grabWithAdvisor(const std::function<void(Form1&)>& setup) {
    ScriptedSource rng;
    MainWindow window(rng);
    if (setup) setup(window.form());
    window.show();
    window.toggleAdvisor();
    // The advisor's budget figures, worked out a slice at a time, to the end.
    for (int i = 0; i < 1'000'000 && window.session().advisorContent().working; ++i)
        window.canvas().catchUp();
    const QImage game = window.canvas().grab().toImage();
    QImage advisorImage = window.advisor().grab().toImage();
    // Painting may have grown the window to fit its content.
    advisorImage = window.advisor().grab().toImage();
    QImage both(game.width() + advisorImage.width(), std::max(game.height(), advisorImage.height()),
                QImage::Format_RGB32);
    both.fill(Qt::black);
    QPainter p(&both);
    p.drawImage(0, 0, game);
    p.drawImage(game.width(), 0, advisorImage);
    return both;
}

// A staff at +12 in the middle of an auto run to +15.
void autoRunScreen(Form1& f) {
    processingScreen(f);
    zdjg_Click(f);
    f.ws.autoAttempts = 23;
    ProcessingHistory& h = f.ws.history(1);
    h = {true, 0, 0, 12, 905, 98'450, 905, 98'450};
}

// A staff with four holes on the punching panel, the advisor's boosts placed.
void suggestedBoostsScreen(Form1& f) {
    kaishi_Click(f);
    zhiye_Click(f, 1);
    dkl_Click(f);
    f.s.jgdj(1) = 9;
    f.s.kongshu(1) = 4;
    f.s.dkyc(1) = 1;
    xzb_Click(f, 1);
    advisor::Advisor advisor;
    if (const auto count = advisor.update(advisor::inputOf(f)).suggestedBoosts)
        advisor::placeSuggested(f, *count);
}

// The swordsman has lost four pieces; the shield is his last.
void lastPieceLeft(Form1& f) {
    kaishi_Click(f);
    zhiye_Click(f, 5);
    dkl_Click(f);
    for (int n = 17; n <= 20; ++n) {
        xzb_Click(f, n);
        baozb(f);
    }
    f.s.jgdj(21) = 6;
    f.s.kongshu(21) = 3;
    xzb_Click(f, 21);
    log(f, {kPunchingSuccess, kPunchingFailure, kPunchingFailure, kPunchingSuccess, kPunchingFailure});
}

// The window with the game-over box over it, taken while the box is up: the
// swordsman loses his fifth and last piece. Offscreen windows have no frame,
// so the box gets a painted title bar.
QImage gameOver() {
    ScriptedSource rng;
    MainWindow window(rng);
    Form1& f = window.form();
    lastPieceLeft(f);
    window.show();

    QImage screen, content;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<GameBox*>(QApplication::activeModalWidget());
        if (!box) return;
        screen = window.canvas().grab().toImage();
        content = box->grab().toImage();
        box->accept();
    });
    baozb(f);
    window.canvas().settle();  // the box is modal: the timer above takes the picture and closes it
    if (screen.isNull()) {
        std::fprintf(stderr, "the game-over box did not show\n");
        std::exit(1);
    }
    constexpr int kBar = 24;
    QPainter p(&screen);
    p.fillRect(screen.rect(), QColor(0, 0, 0, 70));
    const QRect frame(
        QPoint((screen.width() - content.width()) / 2 - 1, (screen.height() - content.height() - kBar) / 2),
        QSize(content.width() + 2, content.height() + kBar + 1));
    p.fillRect(frame.translated(4, 4), QColor(0, 0, 0, 90));
    p.fillRect(frame, QColor(60, 60, 64));
    p.fillRect(QRect(frame.left() + 1, frame.top() + 1, frame.width() - 2, kBar - 1), QColor(222, 222, 226));
    p.setPen(QColor(20, 20, 20));
    p.setFont(fontFor({Face::Song, 9, false}));
    p.drawText(QRect(frame.left() + 10, frame.top(), frame.width() - 20, kBar),
               Qt::AlignVCenter | Qt::AlignLeft, qs(kGameOverTitle));
    p.drawText(QRect(frame.left() + 10, frame.top(), frame.width() - 20, kBar),
               Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("×"));
    p.drawImage(frame.left() + 1, frame.top() + kBar, content);
    return screen;
}

}  // namespace

// The game-over box on a real display, for a look at it under a window
// manager: the window shows, then the last piece is lost.
int showGameOver() {
    ScriptedSource rng;
    MainWindow window(rng);
    lastPieceLeft(window.form());
    window.centre();
    window.show();
    QTimer::singleShot(500, &window, [&window] {
        baozb(window.form());
        window.canvas().settle();
    });
    return QApplication::exec();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--show-game-over") return showGameOver();
    if (argc != 2) {
        std::fprintf(stderr, "usage: shots OUTPUT_FOLDER | shots --show-game-over\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char* file;
        std::function<QImage()> render;
    } shots[] = {
        {"1-start.png", [] { return grabScreen({}); }},
        {"2-profession.png", [] { return grabScreen(kaishi_Click); }},
        {"3-processing.png", [] { return grabScreen(processingScreen); }},
        {"4-processing-flash.png",
         [] {
             return grabScreen([](Form1& f) {
                 processingScreen(f);
                 f.w.show("tx", 4);
                 f.w.show("jgj0");
             });
         }},
        {"5-punching.png", [] { return grabScreen(punchingScreen); }},
        {"5-punching-150-boosts.png", [] { return grabScreen(boosted(150)); }},
        {"5-punching-12345-boosts.png", [] { return grabScreen(boosted(12345)); }},
        {"6-statistics.png", [] { return grabScreen(statisticsScreen); }},
        {"7-game-over.png", gameOver},
        {"8-advisor-auto-run.png", [] { return grabWithAdvisor(autoRunScreen); }},
        {"9-advisor-suggested-boosts.png", [] { return grabWithAdvisor(suggestedBoostsScreen); }},
    };
    for (const auto& s : shots) {
        if (!s.render().save(out.filePath(QString::fromLatin1(s.file)), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", s.file);
            return 1;
        }
        std::printf("%s\n", qPrintable(out.filePath(QString::fromLatin1(s.file))));
    }
    return 0;
}
