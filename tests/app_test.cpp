// The Qt front end under the offscreen platform.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <numeric>
#include <tuple>

#include "advisor/game_view.h"
#include "app/fonts.h"
#include "app/game_box.h"
#include "app/main_window.h"
#include "app/placement.h"
#include "app/qtext.h"
#include "app/replay.h"
#include "app/run.h"
#include "model/catalogue.h"
#include "model/hidden.h"
#include "model/statistics.h"
#include "odds/prices.h"
#include "panels/equipment_loss.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {

// One of the offscreen screens main() sets up.
const QScreen* screenNamed(const char* name) {
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s->name() == QLatin1String(name)) return s;
    }
    return QGuiApplication::primaryScreen();
}

class AppTest : public testing::Test {
protected:
    void press(QPoint at) { QTest::mouseClick(&window.canvas(), Qt::LeftButton, {}, at); }
    // The credit text, the first profession, a furnace and the first piece of
    // the list, clicked as a player does.
    void choosePiece(QPoint furnace) {
        window.show();
        press(kCredit);
        press(kFirstProfession);
        press(furnace);
        press(kFirstPiece);
    }
    QImage frame() { return window.canvas().grab().toImage(); }
    // The canvas as a screen shows it.
    QImage frameOn(const char* screen) {
        window.move(screenNamed(screen)->availableGeometry().topLeft() + QPoint(50, 50));
        window.canvas().repaint();
        return frame();
    }
    QRect covered(std::string_view label) {
        const Rect r = window.form().w.rect(window.form().w.id(label));
        return QRectF(r.left, r.top, r.width, r.height).toAlignedRect();
    }

    static constexpr QPoint kCredit{300, 235};  // also over the third profession's button
    static constexpr QPoint kFirstProfession{300, 315};
    static constexpr QPoint kFifthProfession{380, 236};
    static constexpr QPoint kProcessingFurnace{700, 470};
    static constexpr QPoint kPunchingFurnace{700, 270};
    static constexpr QPoint kFirstPiece{420, 100};
    static constexpr QPoint kPlus{531, 390};

    ScriptedSource rng;
    MainWindow window{rng};
};

// The mean brightness of the n brightest pixels of an area of a frame.
double brightest(const QImage& frame, QRect area, std::size_t n) {
    std::vector<int> grey;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) grey.push_back(qGray(frame.pixel(x, y)));
    }
    std::sort(grey.rbegin(), grey.rend());
    grey.resize(std::min(n, grey.size()));
    return std::accumulate(grey.begin(), grey.end(), 0.0) / static_cast<double>(grey.size());
}

// The columns and rows of an area that hold pixels the test accepts.
QRect inkOf(const QImage& frame, QRect area, const std::function<bool(QRgb)>& ink) {
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (ink(frame.pixel(x, y))) found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

QRect inkOf(const QImage& frame, QRect area, QRgb colour) {
    return inkOf(frame, area, [colour](QRgb c) { return c == colour; });
}

TEST_F(AppTest, TheClientAreaIsFixedAt766By547) {
    window.show();
    EXPECT_EQ(window.size(), QSize(766, 547));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelvra加工打孔模拟器1.3"));
    EXPECT_EQ(window.pictures().icon().size(), QSize(64, 64));
    EXPECT_EQ(window.pictures().background().size(), QSize(768, 549));
    EXPECT_TRUE(window.pictures().missing().isEmpty()) << window.pictures().missing().join(' ').toStdString();
}

TEST_F(AppTest, APressReachesTheControlTheClickRuleNames) {
    std::vector<std::string> clicked;
    window.form().w.onClick("kaishi", [&](int) { clicked.push_back("kaishi"); });
    window.show();
    // The credit text lies above its frame; the frame's corner has no text.
    QTest::mousePress(&window.canvas(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mousePress(&window.canvas(), Qt::LeftButton, {}, QPoint(215, 120));
    QTest::mousePress(&window.canvas(), Qt::RightButton, {}, QPoint(300, 200));
    EXPECT_EQ(clicked, std::vector<std::string>{"kaishi"});
    EXPECT_EQ(window.form().w.hitTest(215, 120), window.form().w.id("sy"));
}

TEST_F(AppTest, ADoubleClickIsOneClick) {
    window.show();
    // Through the window system, as the desktop delivers it: press, release,
    // then a second press that Qt turns into a double-click.
    QWindow* handle = window.windowHandle();
    QTest::mouseDClick(handle, Qt::LeftButton, {}, kCredit);
    const Window& w = window.form().w;
    EXPECT_TRUE(w.isShown("zyxzk")) << "the profession choice still shows";
    EXPECT_TRUE(w.isShown("zhiye", 3));
    EXPECT_TRUE(w.isShown("sy"));

    // A double-click on a profession chooses it, not the piece that appears
    // under the pointer.
    QTest::mouseDClick(handle, Qt::LeftButton, {}, kFifthProfession);
    EXPECT_FALSE(w.isShown("sy"));
    ASSERT_TRUE(w.hitTest(kFifthProfession.x(), kFifthProfession.y()));
    EXPECT_EQ(w.control(*w.hitTest(kFifthProfession.x(), kFifthProfession.y())).def->name, "xzb");
    for (int n = 1; n <= kPieceCount; ++n) EXPECT_FALSE(w.isShown("xzzb", n)) << "piece " << n << " chosen";
}

// The small white figures read alike on every screen: as bright, and in the
// same place of their box, scaled as at 1x (where they come from the Song
// face's strikes).
TEST_F(AppTest, SmallFiguresAreDrawnInTheirOwnColourAtEveryScale) {
    choosePiece(kProcessingFurnace);
    ASSERT_EQ(window.form().w.caption("jgsx"), "15");
    std::map<std::string, QRectF> inkAt1x;
    for (const auto& [screen, ratio] : {std::pair{"plain", 1.0}, {"tablet", 1.5}, {"dense", 2.0}}) {
        const QImage shot = frameOn(screen);
        ASSERT_EQ(shot.size(), window.canvas().size() * ratio) << screen;
        const auto scaled = [ratio = ratio](QRectF r) {
            return QRectF(r.topLeft() * ratio, r.size() * ratio);
        };
        for (const char* label : {"jgsx", "jgq", "zkbl"}) {
            const QRect box = scaled(covered(label)).toRect();
            EXPECT_GE(brightest(shot, box, static_cast<std::size_t>(15 * ratio * ratio)), 230)
                << label << " at " << ratio << "x";
            // The ink's extent in logical pixels, its far edges included.
            const QRectF ink =
                QRectF(inkOf(shot, box, [](QRgb c) { return qGray(c) >= 128; })).adjusted(0, 0, 1, 1);
            if (ratio == 1) {
                inkAt1x[label] = ink;
                continue;
            }
            const QRectF expected = scaled(inkAt1x[label]);
            for (const auto& [edge, there, atOne] : {std::tuple{"left", ink.left(), expected.left()},
                                                     {"top", ink.top(), expected.top()},
                                                     {"right", ink.right(), expected.right()},
                                                     {"bottom", ink.bottom(), expected.bottom()}}) {
                EXPECT_NEAR(there, atOne, 2) << label << "'s " << edge << " edge at " << ratio << "x";
            }
        }
    }
}

TEST_F(AppTest, ABoostCountIsNeverCut) {
    choosePiece(kPunchingFurnace);
    for (int i = 0; i < 150; ++i) press(kPlus);
    ASSERT_EQ(window.form().w.caption("sxgs"), "150");
    const QFontMetrics metrics(fontFor(window.form().w.control(window.form().w.id("sxgs")).def->font));
    for (const char* count : {"150", "99999"}) {
        window.form().w.setCaption("sxgs", count);
        const QRect box = covered("sxgs");
        const QRect ink = inkOf(frame(), box.adjusted(-40, -2, 8, 14), qRgb(255, 255, 255));
        EXPECT_GE(ink.width(), metrics.horizontalAdvance(QString::fromLatin1(count)) - 2) << count;
        EXPECT_LE(ink.height(), box.height()) << count << " stays on one line";
        EXPECT_LE(ink.right(), box.right() + 1) << count << " grows to the left only";
    }
}

TEST(AppArguments, HelpAndVersionAnswerAndEndWell) {
    const struct {
        const char* argument;
        const char* starts;
    } cases[] = {{"--help", "Usage: furnace-sim [--help | --version]\n"}, {"--version", "furnace-sim 1."}};
    for (const auto& c : cases) {
        std::string program = "furnace-sim", argument = c.argument;
        char* argv[] = {program.data(), argument.data(), nullptr};
        testing::internal::CaptureStdout();
        EXPECT_EQ(runSimulator(2, argv), 0) << c.argument;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind(c.starts, 0), 0U) << out;
    }
}

// Every control's look and the game's state, to compare before and after.
std::string snapshot(const Form1& f) {
    std::string out;
    for (const auto& c : f.w.controls()) {
        out += std::string(c.def->name) + std::to_string(c.def->index) + (c.shown ? "+" : "-") +
               (c.enabled ? "e" : "d") + c.caption + std::to_string(c.left) + "," + std::to_string(c.top) +
               ";";
    }
    return out + (f.s == SimState{} ? "fresh" : "played") + std::to_string(f.s.jgxz);
}

TEST_F(AppTest, F2AndTheRightButtonLeaveTheGameAlone) {
    window.show();
    QTest::mousePress(&window.canvas(), Qt::LeftButton, {}, QPoint(300, 200));  // the professions
    const std::string before = snapshot(window.form());
    const bool shown = window.advisor().isVisible();

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_NE(window.advisor().isVisible(), shown);
    QTest::mouseClick(&window.canvas(), Qt::RightButton, {}, QPoint(300, 240));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(300, 240), window.mapToGlobal(QPoint(300, 240)));
    QApplication::sendEvent(&window.canvas(), &menu);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "the right button opens the menu";
    EXPECT_EQ(popup->actions().size(), 3);
    popup->close();
    window.advisor().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.advisor()));
    QTest::keyClick(&window.advisor(), Qt::Key_F2);
    EXPECT_EQ(window.advisor().isVisible(), shown) << "F2 works in the advisor too";
    EXPECT_EQ(snapshot(window.form()), before);
    EXPECT_TRUE(window.form().w.isShown("zhiye", 1)) << "the right button chose no profession";
}

// A press on one of the advisor's buttons, through its window.
void pressAdvisorButton(MainWindow& window, AdvisorAction action) {
    const auto& ops = window.advisor().panel().ops;
    const auto b = std::find_if(ops.begin(), ops.end(), [&](const DrawOp& op) {
        return op.kind == DrawOp::Kind::Button && op.action == action;
    });
    ASSERT_NE(b, ops.end()) << "no such button on the panel";
    const Point at = b->box.centre();
    QTest::mouseClick(&window.advisor(), Qt::LeftButton, {},
                      QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
}

// A press in the middle of a control, through the canvas.
void pressControl(MainWindow& window, std::string_view name, int index = -1) {
    const Point at = window.form().w.centre(window.form().w.id(name, index));
    QTest::mouseClick(&window.canvas(), Qt::LeftButton, {},
                      QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
}

TEST_F(AppTest, TheAdvisorFollowsTheGameAndPlacesBoostsThroughPlusAndMinus) {
    window.show();
    window.toggleAdvisor();
    ASSERT_TRUE(window.advisor().isVisible());
    for (const auto& [name, index] : {std::pair{"kaishi", -1}, {"zhiye", 1}, {"xzb", 1}, {"dkl", -1}}) {
        pressControl(window, name, index);
    }
    const auto suggested = window.session().advisorContent().suggestedBoosts;
    ASSERT_TRUE(suggested.has_value()) << "a staff with no holes on the punching panel";
    pressAdvisorButton(window, AdvisorAction::PlaceSuggested);
    EXPECT_EQ(window.form().w.caption("sxgs"), std::to_string(*suggested));
    EXPECT_EQ(rng.left(), 0U) << "the advisor draws no roll";
}

// Hidden, the advisor keeps its size but measures nothing (at the start that
// can wait for the game's first frame); shown, its panel is the game's as it
// stands then.
TEST_F(AppTest, TheHiddenAdvisorIsLaidOutWhenShown) {
    window.centre();
    window.show();
    ASSERT_FALSE(window.advisor().isVisible());
    EXPECT_TRUE(window.advisor().panel().ops.empty());
    EXPECT_EQ(window.advisor().height(), kClientHeight);
    choosePiece(kProcessingFurnace);
    window.toggleAdvisor();
    ASSERT_TRUE(window.advisor().isVisible());
    const std::vector<DrawOp> shown = window.advisor().panel().ops;
    window.advisor().refresh();
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, window.advisor().panel().ops) << "laid out for the piece chosen while it was hidden";
}

// The advisor keeps the game's height as sections come and go, or less on a
// short screen; the wheel scrolls what does not fit.
TEST_F(AppTest, TheAdvisorKeepsItsHeightAndTheWheelScrollsIt) {
    window.centre();
    window.show();
    window.restoreAdvisor();
    window.advisor().show();
    EXPECT_EQ(window.advisor().height(), kClientHeight);
    // A 1366x768 screen at 200 %: 384 logical pixels less a 20 px panel and a 24 px title bar.
    window.advisor().fitScreen(QRect(0, 0, 683, 364), 24);
    const int height = window.advisor().height();
    EXPECT_EQ(height, 340);
    choosePiece(kProcessingFurnace);
    window.advisor().refresh();
    EXPECT_EQ(window.advisor().height(), height);
    ASSERT_GT(window.advisor().panel().contentHeight, height) << "a chosen piece fills more than the window";
    const auto firstText = [&] {
        for (const DrawOp& op : window.advisor().panel().ops) {
            if (op.kind == DrawOp::Kind::Text) return op.y;
        }
        return -1.0;
    };
    const double before = firstText();
    QWheelEvent down(QPointF(100, 100), window.advisor().mapToGlobal(QPointF(100, 100)), {}, QPoint(0, -120),
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window.advisor(), &down);
    EXPECT_LT(firstText(), before) << "a notch down moves the content up";
    for (int i = 0; i < 100; ++i) QApplication::sendEvent(&window.advisor(), &down);
    const double bottom = firstText();
    QApplication::sendEvent(&window.advisor(), &down);
    EXPECT_EQ(firstText(), bottom) << "and stops at the content's end";
}

// The pair on the screens players have, with frames as a window manager
// draws them: 1366x768 and 1920x1080 with a panel at the foot, and
// 1920x1080 at 200 % (960x540 logical pixels).
TEST(AppPlacement, ThePairIsOneBlockAndTheGamesTitleBarStaysOnScreen) {
    const QSize game(766 + 2, 547 + 25), advisor(330 + 2, 547 + 25);
    struct Case {
        QRect area;
        bool beside;
    };
    for (const Case& k : {Case{QRect(0, 0, 1366, 738), true}, Case{QRect(0, 0, 1920, 1050), true},
                          Case{QRect(0, 0, 960, 525), false}, Case{QRect(1920, 30, 1366, 738), true}}) {
        const QRect g(placeGame(game, advisor, k.area), game);
        QPoint at;
        const bool beside = besideGame(g, advisor, k.area, at);
        const QRect a(at, advisor);
        EXPECT_TRUE(k.area.contains(g.topLeft()) && k.area.contains(g.topRight()))
            << "the title bar is on screen";
        EXPECT_EQ(beside, k.beside) << k.area.width();
        if (!k.beside) continue;
        EXPECT_FALSE(g.intersects(a)) << "neither covers the other";
        EXPECT_TRUE(k.area.contains(g | a));
        EXPECT_EQ(a.left(), g.right() + 1);
        EXPECT_EQ(a.top(), g.top());
        EXPECT_LE(std::abs((g.left() - k.area.left()) - (k.area.right() - a.right())), 1)
            << "centred as one block";
    }
}

TEST(AppPlacement, ARememberedPlaceCountsOnlyWhollyOnOneScreen) {
    const QList<QRect> areas = {QRect(0, 0, 1920, 1050), QRect(1920, 0, 1366, 738)};
    const QSize advisor(332, 572);
    for (const auto& [at, usable] : {std::pair{QPoint(100, 100), true},
                                     {QPoint(1920 + 900, 100), true},
                                     {QPoint(5000, 5000), false},
                                     {QPoint(-20, 100), false},
                                     {QPoint(-1, -10), false},             // its title bar above the screen
                                     {QPoint(1800, 100), false},           // across the two screens
                                     {QPoint(1920 + 100, 400), false}}) {  // below the small one's foot
        EXPECT_EQ(wholeOnScreen(QRect(at, advisor), areas), usable) << at.x() << "," << at.y();
    }
}

// The advisor's frame beside the game's, right or left, tops aligned; with
// no room either side, at the top left of the game's screen.
TEST(AppPlacement, TheAdvisorGoesBesideTheGameOrToTheScreensLeftEdge) {
    const QSize game(768, 572), advisor(332, 572);
    const struct {
        QRect area;
        QPoint game;
        bool beside;
        QPoint advisor;
    } cases[] = {
        {QRect(0, 0, 1920, 1050), {410, 239}, true, {1178, 239}},
        {QRect(0, 0, 1920, 1050), {1152, 100}, true, {820, 100}},         // no room to the right
        {QRect(0, 0, 1366, 738), {133, 600}, true, {901, 166}},           // kept on the area's foot
        {QRect(0, 0, 960, 525), {96, 0}, false, {0, 0}},                  // 1920x1080 at 200 %
        {QRect(1920, 30, 960, 525), {1920 + 96, 30}, false, {1920, 30}},  // on a second screen
    };
    for (const auto& c : cases) {
        bool beside = !c.beside;
        EXPECT_EQ(advisorPlace(QRect(c.game, game), advisor, c.area, beside), c.advisor) << c.game.x();
        EXPECT_EQ(beside, c.beside) << c.game.x();
    }
}

// F2 on a screen too small for both, then the game closed and started
// again, and again: the advisor's frame, title bar included, is where it
// was each time, and what is kept is the frame's place, shown or hidden.
TEST(AppPlacement, TheAdvisorsFrameComesBackWhereItWasAcrossRestarts) {
    const QRect area = screenNamed("laptop")->availableGeometry();
    QSettings().remove(QStringLiteral("advisor/position"));
    QSettings().setValue(QStringLiteral("advisor/visible"), true);
    const struct {
        bool shownAtStart;
        bool pressF2;
    } runs[] = {{false, true}, {true, false}, {true, true}, {false, true}};
    for (const auto& r : runs) {
        ScriptedSource rng;
        MainWindow window(rng);
        window.move(area.topLeft() + QPoint((area.width() - kClientWidth) / 2, 0));
        window.show();
        window.advisor().fitScreen(area, window.frameGeometry().height() - window.height());
        window.restoreAdvisor();
        EXPECT_EQ(window.advisor().isVisible(), r.shownAtStart);
        if (r.pressF2) window.toggleAdvisor();
        if (window.advisor().isVisible()) {
            window.advisor().repaint();
            QCoreApplication::processEvents();
            EXPECT_EQ(window.advisor().frame().topLeft(), area.topLeft());
        }
        window.close();
        EXPECT_EQ(QSettings().value(QStringLiteral("advisor/position")).toPoint(), area.topLeft());
    }
    QSettings().remove(QStringLiteral("advisor/position"));
}

// The pair moves as one: the game moved by 200 px takes the advisor 200 px
// along, until the player takes the advisor elsewhere.
TEST(AppPlacement, MovingTheGameMovesTheAdvisorUntilThePlayerMovesIt) {
    QSettings().remove(QStringLiteral("advisor/position"));
    QSettings().setValue(QStringLiteral("advisor/visible"), true);
    ScriptedSource rng;
    MainWindow window(rng);
    window.centre();
    window.show();
    window.restoreAdvisor();
    ASSERT_TRUE(window.advisor().isVisible());
    QTest::qWait(50);  // both shown and placed, as the window system has them
    const QPoint before = window.advisor().frame().topLeft();
    window.move(window.pos() + QPoint(200, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.advisor().frame().topLeft(), before + QPoint(200, 30));
    EXPECT_EQ(window.advisor().frame().top(), window.frameGeometry().top()) << "tops level";

    const QPoint mine = window.advisor().frame().topLeft() + QPoint(-500, 80);
    window.advisor().move(mine);  // the player drags it
    QCoreApplication::processEvents();
    window.move(window.pos() + QPoint(-100, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.advisor().frame().topLeft(), mine) << "where the player left it";
    window.close();
    EXPECT_FALSE(QSettings().value(QStringLiteral("advisor/beside")).toBool());
    QSettings().remove(QStringLiteral("advisor/position"));
}

// A screen too small for the window at its scale (1920x1080 at 200 %) gets
// the whole window drawn smaller; a press still reaches the control under it.
TEST(AppScale, TheWholeWindowFitsAScreenTooSmallForItAndPressesFollow) {
    const QScreen* laptop = screenNamed("laptop");
    const QRect area = laptop->availableGeometry();
    ScriptedSource rng;
    MainWindow window(rng);
    window.move(area.topLeft() + QPoint(10, 10));
    window.show();
    ASSERT_EQ(window.screen(), laptop);
    window.centre();
    const double scale = window.canvas().scale();
    const QSize frame = window.frameGeometry().size() - window.size();
    EXPECT_NEAR(scale, (area.height() - frame.height()) / 547.0, 1e-9) << "its height decides";
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "the whole window is on the screen";
    EXPECT_EQ(window.size(),
              QSize(static_cast<int>(std::lround(766 * scale)), static_cast<int>(std::lround(547 * scale))));
    const Point credit = window.form().w.centre(window.form().w.id("kaishi"));
    QTest::mouseClick(&window.canvas(), Qt::LeftButton, {},
                      QPointF(credit.x * scale, credit.y * scale).toPoint());
    EXPECT_TRUE(window.form().w.isShown("zhiye", 1))
        << "the credit text took the press: the professions show";
    const QImage shot = window.canvas().grab().toImage();
    EXPECT_EQ(shot.size(), window.canvas().size() * laptop->devicePixelRatio());
}

// What the settings hold from an earlier run: a place on a screen that is
// gone, or a value that is no place at all, leaves the advisor beside the
// game; a place wholly on a screen is kept.
TEST(AppPlacement, TheAdvisorComesBackBesideTheGameFromAPlaceItCannotUse) {
    const QPoint kept(1920 + 200, 300);  // on the second screen
    for (const auto& [saved, keptThere] : {std::pair{QVariant(QPoint(5000, 5000)), false},
                                           {QVariant(QStringLiteral("@Point(1 2")), false},
                                           {QVariant(QPoint(-200, 10)), false},
                                           {QVariant(kept), true}}) {
        QSettings().setValue(QStringLiteral("advisor/position"), saved);
        QSettings().setValue(QStringLiteral("advisor/visible"), true);
        ScriptedSource rng;
        MainWindow window(rng);
        window.centre();
        window.show();
        window.restoreAdvisor();
        ASSERT_TRUE(window.advisor().isVisible());
        const QRect game = window.frameGeometry(), advisor = window.advisor().frameGeometry();
        if (keptThere) {
            EXPECT_EQ(advisor.topLeft(), kept);
        } else {
            EXPECT_EQ(advisor.left(), game.right() + 1) << saved.toString().toStdString();
            EXPECT_EQ(advisor.top(), game.top());
        }
    }
    QSettings().remove(QStringLiteral("advisor/position"));
}

// On a screen with no room beside the game the advisor waits for F2 rather
// than cover the game, and a line over the game says so until F2 is pressed.
TEST(AppPlacement, WithNoRoomBesideTheGameTheAdvisorWaitsAndAHintSaysF2) {
    const QScreen* laptop = screenNamed("laptop");
    ASSERT_EQ(laptop->availableGeometry().size(), QSize(960, 540));
    QSettings().setValue(QStringLiteral("advisor/visible"), true);
    QSettings().remove(QStringLiteral("advisor/position"));
    ScriptedSource rng;
    MainWindow window(rng);
    // Centred on it, as the pair is placed when the game alone fits across.
    const QRect area = laptop->availableGeometry();
    window.move(area.topLeft() + QPoint((area.width() - kClientWidth) / 2, 0));
    window.show();
    ASSERT_EQ(window.screen(), laptop);
    window.restoreAdvisor();
    EXPECT_FALSE(window.advisor().isVisible());
    const QLabel* hint = window.hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("F2")));
    EXPECT_LE(hint->width(), window.width()) << "the whole line lies over the game";
    window.toggleAdvisor();
    EXPECT_TRUE(window.advisor().isVisible());
    EXPECT_FALSE(window.hint()) << "gone once the player has pressed F2";
    // Shown, it covers the description and the log, not the furnace panel.
    const Rect panel = window.form().w.rect(window.form().w.id("jgjm"));
    EXPECT_EQ(window.advisor().frameGeometry().topLeft(), area.topLeft());
    EXPECT_LT(window.advisor().frameGeometry().right(),
              window.mapToGlobal(QPoint(static_cast<int>(panel.left), 0)).x());
}

// The speed buttons through the real widgets, on a clock the test moves as
// real time would; the canvas's timer fires when the test says.
TEST(AppSpeed, ThePaceChangesAtThePressAndInstantEndsTheRun) {
    SeededSource rng(12);
    std::int64_t clock = 0;
    MainWindow window(rng, [&clock] { return clock; });
    window.show();
    window.toggleAdvisor();
    for (const auto& [name, index] : {std::pair{"kaishi", -1}, {"zhiye", 1}, {"xzb", 1}, {"zdjg", -1}}) {
        pressControl(window, name, index);
    }
    const auto attempts = [&] { return window.form().ws.autoAttempts; };
    const auto wait = [&](std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 16) {  // a frame at a time
            clock += 16;
            const auto before = attempts();
            window.canvas().catchUp();
            ASSERT_LE(attempts() - before, 1) << "two attempts in one frame at " << clock << " ms";
        }
    };
    wait(400);
    ASSERT_EQ(attempts(), 0);
    pressAdvisorButton(window, AdvisorAction::SpeedSixteen);
    const std::int64_t pressed = clock;
    while (attempts() == 0 && clock < pressed + 1000) wait(16);
    EXPECT_LE(clock - pressed, 200) << "the first attempt at the new pace";
    wait(500);
    EXPECT_TRUE(window.form().w.timerOn("zidong"));
    pressAdvisorButton(window, AdvisorAction::SpeedInstant);
    EXPECT_FALSE(window.form().w.timerOn("zidong")) << "即时 ends the run at once";
    EXPECT_EQ(window.form().s.jgdj(1), 10);
}

TEST(AppFonts, ResolveToTheIntendedFamiliesAndALogMessageFillsOneLine) {
    const FaceChoice installed = chooseFaces(closestChineseFace);
    ASSERT_TRUE(installed.faces);
    EXPECT_EQ(installed.faces->song, QString::fromLatin1(kSongFamily));
    EXPECT_EQ(installed.faces->kai, QString::fromLatin1(kKaiFamily));
    EXPECT_TRUE(installed.warnings.isEmpty()) << installed.warnings.join(' ').toStdString();
    EXPECT_EQ(QFontInfo(fontFor({Face::Song, 9, true})).family(), QString::fromLatin1(kSongFamily));
    EXPECT_EQ(QFontInfo(fontFor({Face::Kai, 12, false})).family(), QString::fromLatin1(kKaiFamily));
    EXPECT_EQ(fontFor({Face::Kai, 15.75, true}).pixelSize(), 21);
    EXPECT_EQ(fontFor({Face::Kai, 18, false}).pixelSize(), 24);

    Window w;
    const auto& log = w.control(w.id("Label1"));
    const QFontMetricsF metrics(fontFor(log.def->font));
    const auto advance = [&metrics](std::string_view g) { return metrics.horizontalAdvance(qs(g)); };
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "【系统】加工失败";
    const auto lines = wrapLines(ten, log.def->rect.width, advance);
    EXPECT_EQ(lines.size(), 10U);
    for (const auto& line : lines) EXPECT_EQ(line, "【系统】加工失败");
    EXPECT_EQ(wrapLines("【系统】加工失败败", log.def->rect.width, advance).size(), 2U);
    EXPECT_LE(10 * lineStep(fontFor(log.def->font)), log.def->rect.height)
        << "ten messages fit the log's height";
    const auto& summary = w.control(w.id("tongji"));
    EXPECT_LE(12 * lineStep(fontFor(summary.def->font)), summary.def->rect.height)
        << "the summary's twelve lines fit";
    const auto& hidden = w.control(w.id("jgycsz"));
    EXPECT_LE(2 * lineStep(fontFor(hidden.def->font)), hidden.def->rect.height)
        << "both lines of a hidden text fit";
}

// Small bold text on our panels at 100 % keeps its regular strike (struck
// twice, 复制路径 and 中位数 were blots); the game's window keeps its bold, as
// does larger text and text at 150 % and more, drawn from outlines.
TEST(AppFonts, SmallBoldOnOurPanelsIsTheRegularStrikeAt100Percent) {
    struct Case {
        FontSpec look;
        double ratio;
        SmallBold on;
        bool bold;
    };
    const Case cases[] = {
        {{Face::Song, 9, true}, 1, SmallBold::Plain, false},  // 复制路径, 中位数
        {{Face::Song, 9, true}, 1.25, SmallBold::Plain, false},
        {{Face::Song, 9, true}, 1, SmallBold::Struck, true},    // the game's log and item name
        {{Face::Song, 9, true}, 1.5, SmallBold::Plain, true},   // outlines: bold reads
        {{Face::Song, 10.5, true}, 1, SmallBold::Plain, true},  // the advisor's headings
        {{Face::Kai, 9, true}, 1, SmallBold::Plain, true},      // no strikes
        {{Face::Song, 9, false}, 1, SmallBold::Plain, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fontFor(c.look, c.ratio, c.on).bold(), c.bold) << c.look.points << " pt at " << c.ratio;
    }
}

TEST(AppFonts, AMissingFaceGivesWayToTheClosestChineseFaceAndNoneRefuses) {
    const QString song = QString::fromLatin1(kSongFamily), kai = QString::fromLatin1(kKaiFamily);
    const QString noto = QStringLiteral("Noto Serif CJK SC");
    const struct {
        const char* what;
        ChineseFaceFinder find;
        std::optional<Faces> faces;
        int warnings;
    } cases[] = {
        {"both installed", [](const QString& f) { return std::optional(f); }, Faces{song, kai}, 0},
        {"no Kai face", [&](const QString& f) { return std::optional(f == kai ? song : f); },
         Faces{song, song}, 1},
        {"only another Chinese face", [&](const QString&) { return std::optional(noto); }, Faces{noto, noto},
         2},
        {"no Chinese face", [](const QString&) { return std::optional<QString>(); }, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const FaceChoice choice = chooseFaces(c.find);
        EXPECT_EQ(choice.faces.has_value(), c.faces.has_value()) << c.what;
        if (choice.faces && c.faces) {
            EXPECT_EQ(choice.faces->song, c.faces->song) << c.what;
            EXPECT_EQ(choice.faces->kai, c.faces->kai) << c.what;
        }
        EXPECT_EQ(choice.warnings.size(), c.warnings) << c.what;
    }
    // A face that does not exist falls to an installed one with Chinese glyphs.
    const auto stand = closestChineseFace(QStringLiteral("No Such Face CN"));
    ASSERT_TRUE(stand);
    EXPECT_TRUE(QFontMetrics(QFont(*stand)).inFontUcs4(U'炉')) << stand->toStdString();
}

TEST(AppFonts, EveryGlyphTheGameWritesIsInItsFont) {
    Window w;
    SimState s;
    std::string kai = std::string(w.caption("kaishi")) + w.caption("zyxzk") + summaryText(s) + "0123456789";
    std::string song = "【系统】加工成功失败打孔自动完成取消+0123456789";
    for (int n = 1; n <= 21; ++n) song += pieceName(n);
    for (int n = 1; n <= 21; ++n) {
        song += jgycsz_a(n, 1) + dkycsz_a(n, 1);
    }
    song += "孔数 0/7%";
    const struct {
        Face face;
        const std::string& text;
    } cases[] = {{Face::Kai, kai}, {Face::Song, song}};
    for (const auto& c : cases) {
        const QFontMetrics metrics(fontFor({c.face, 9, false}));
        for (const auto g : glyphs(c.text)) {
            const QString glyph = qs(g);
            if (glyph == QStringLiteral("\r") || glyph == QStringLiteral("\n")) continue;
            EXPECT_TRUE(metrics.inFontUcs4(glyph.toUcs4().front())) << g << " is missing";
        }
    }
}

TEST(AppBox, TheGameOverBoxIsTheGamesOwnAndEveryWayOutEndsTheGame) {
    const struct {
        const char* what;
        std::function<void(GameBox&)> close;
    } ways[] = {
        {"确定", [](GameBox& b) { QTest::mouseClick(&b, Qt::LeftButton, {}, b.okButton().center()); }},
        {"Return", [](GameBox& b) { QTest::keyClick(&b, Qt::Key_Return); }},
        {"Escape", [](GameBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
        {"closing", [](GameBox& b) { b.close(); }},
    };
    for (const auto& way : ways) {
        ScriptedSource rng;
        MainWindow window(rng);
        window.show();
        bool open = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<GameBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << way.what;
            open = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("GAME OVER"));
            EXPECT_EQ(box->text(), QStringLiteral("恭喜！装备全爆完啦...重新来过吧！"));
            EXPECT_TRUE(box->isModal());
            EXPECT_EQ(box->parentWidget(), &window);
            EXPECT_FALSE(window.session().press(300, 235, 0).accepted) << "the game waits for the box";
            way.close(*box);
            // Should the way fail, the test ends instead of waiting.
            if (box->isVisible()) {
                ADD_FAILURE() << way.what << " left the box open";
                box->done(0);
            }
        });
        over_x(window.form());
        window.canvas().settle();
        EXPECT_TRUE(open) << way.what;
        EXPECT_TRUE(window.session().ended()) << way.what;
        EXPECT_FALSE(window.isVisible()) << way.what << ": the program ends with the box";
    }
}

// The odds report goes to the player's folders, which the report tests take
// from a home of their own: HOME decides both the documents folder and, in
// Qt's test mode, the data folder.
class AppReport : public testing::Test {
protected:
    AppReport() : was_(qgetenv("HOME")) { qputenv("HOME", home.path().toLocal8Bit()); }
    ~AppReport() override { qputenv("HOME", was_); }
    QString documents() const { return home.filePath(QStringLiteral("Documents")); }
    // The text of the one box an action shows, which it dismisses.
    static QStringList boxesOf(const std::function<void()>& action) {
        QStringList said;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<GameBox*>(QApplication::activeModalWidget())) {
                said << box->text();
                box->accept();
            }
        });
        poll.start(20);
        action();
        return said;
    }

    // Until the browsers started so far are done with.
    static void waitForOpeners(MainWindow& window) {
        for (int i = 0; i < 500 && !window.findChildren<QProcess*>().isEmpty(); ++i) QTest::qWait(20);
        ASSERT_TRUE(window.findChildren<QProcess*>().isEmpty());
    }

    QTemporaryDir home;

private:
    QByteArray was_;
};

// The report is kept in the documents folder, or in the data folder where
// there is none, and outlives the program; each click writes it anew. When no
// browser takes it, a box in the game's look says where it is and copies the
// path.
TEST_F(AppReport, KeptInTheDocumentsFolderElseTheDataFolderAndABoxWhenNoBrowserOpensIt) {
    for (const bool withDocuments : {true, false}) {
        SCOPED_TRACE(withDocuments ? "a documents folder" : "no documents folder");
        ASSERT_TRUE(QDir().mkpath(documents()));
        if (!withDocuments) ASSERT_TRUE(QDir(documents()).removeRecursively());
        QString path;
        {
            ScriptedSource rng;
            MainWindow window(rng);
            window.setOpener(QStringLiteral("true"));
            window.openReport();
            path = window.reportFile();
            ASSERT_FALSE(path.isEmpty());
            EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("赔率报告.html"));
            if (withDocuments) {
                EXPECT_EQ(QFileInfo(path).absolutePath(), documents());
            } else {
                EXPECT_TRUE(path.startsWith(home.path() + QLatin1Char('/'))) << path.toStdString();
                EXPECT_FALSE(QDir(documents()).exists()) << "no documents folder made up";
            }
            const qint64 size = QFileInfo(path).size();
            EXPECT_GT(size, 10'000) << "the whole report";
            window.openReport();
            EXPECT_EQ(window.reportFile(), path) << "the same file again";
            EXPECT_EQ(QFileInfo(path).size(), size) << "rewritten, not appended to";

            window.setOpener(QStringLiteral("false"));
            bool copied = false;
            QStringList said;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* box = qobject_cast<GameBox*>(QApplication::activeModalWidget());
                if (!box) return;
                poll.stop();
                said << box->text();
                ASSERT_TRUE(box->otherButton().isValid()) << "a button that copies the path";
                QTest::mouseClick(box, Qt::LeftButton, {}, box->otherButton().center());
                copied = QGuiApplication::clipboard()->text() == path;
                box->accept();
            });
            poll.start(20);
            window.openReport();
            for (int i = 0; i < 200 && said.isEmpty(); ++i) QTest::qWait(20);
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said[0].contains(path)) << said[0].toStdString();
            EXPECT_TRUE(copied);
        }
        EXPECT_TRUE(QFileInfo::exists(path)) << "kept after the program";
    }
}

// A report that cannot be written is never opened, nor left cut short: a box
// says it could not be written, and why; no browser is started, and the
// report of an earlier click stays whole.
TEST_F(AppReport, AReportThatCannotBeWrittenIsSaidNotOpened) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString homeFile = home.filePath(QStringLiteral("file"));
    ASSERT_TRUE(QFile(homeFile).open(QIODevice::WriteOnly));
    const struct {
        const char* what;
        std::function<void()> fail, restore;
        const char* said;
    } cases[] = {
        // A file where home should be: no folder can be made in it, not even
        // by root.
        {"no folder can be made", [&] { qputenv("HOME", homeFile.toLocal8Bit()); },
         [&] { qputenv("HOME", home.path().toLocal8Bit()); }, "里建不了文件"},
        // Files past 4 KB are refused, as a full disk refuses them.
        {"the file cut at 4 KB",
         [&] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit small{4096, limit.rlim_max};
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] { setrlimit(RLIMIT_FSIZE, &limit); }, "写入失败"},
    };
    ASSERT_TRUE(QDir().mkpath(documents()));
    for (const auto& c : cases) {
        ScriptedSource rng;
        MainWindow window(rng);
        window.setOpener(QStringLiteral("true"));
        window.openReport();
        const QString earlier = window.reportFile();
        const qint64 size = QFileInfo(earlier).size();
        ASSERT_GT(size, 10'000);
        // That browser done with, any opener left is the next click's.
        waitForOpeners(window);
        // A browser that opened the page would show no box; one that failed would show another.
        window.setOpener(QStringLiteral("false"));
        c.fail();
        const QStringList said = boxesOf([&] { window.openReport(); });
        c.restore();
        ASSERT_EQ(said.size(), 1) << c.what;
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("赔率报告写不出来："))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QString::fromUtf8(c.said))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("（")) && said[0].endsWith(QStringLiteral("）。")))
            << "and the system's reason: " << said[0].toStdString();
        EXPECT_TRUE(window.findChildren<QProcess*>().isEmpty()) << c.what << ": no browser started";
        EXPECT_EQ(QFileInfo(earlier).size(), size) << c.what << ": the earlier report whole";
    }
}

// The program ending while a browser is still being started stops it
// quietly: no box over the window that is going.
TEST_F(AppReport, AWindowClosedWhileABrowserStartsSaysNothing) {
    const QString slow = home.filePath(QStringLiteral("slow-browser"));
    {
        QFile script(slow);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 600\n");
    }
    ASSERT_TRUE(QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QStringList said = boxesOf([&] {
        ScriptedSource rng;
        MainWindow window(rng);
        window.setOpener(slow);
        window.openReport();
        auto* opener = window.findChild<QProcess*>();
        ASSERT_NE(opener, nullptr);
        ASSERT_TRUE(opener->waitForStarted());
    });
    EXPECT_TRUE(said.isEmpty()) << said.join(' ').toStdString();
}

// The report is made at the player's prices, as the advisor's figures are:
// those kept from the last run, and those set since.
TEST_F(AppReport, MadeAtThePlayersPrices) {
    const auto reportOf = [](MainWindow& window) {
        window.setOpener(QStringLiteral("true"));
        window.openReport();
        waitForOpeners(window);
        QFile file(window.reportFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    odds::Prices kept;
    kept.boost = 9'000;
    QSettings().setValue(QStringLiteral("advisor/prices"), QString::fromStdString(odds::pricesText(kept)));
    {
        ScriptedSource rng;
        MainWindow window(rng);
        const QString page = reportOf(window);
        EXPECT_TRUE(page.contains(
            QStringLiteral("价格（你自己的）：万年玄石每个 200 金币，三级幻想之星每个 9000 金币")))
            << "the prices kept in the settings";
        odds::Prices now = kept;
        now.boost = 12'000;
        window.session().setPrices(now);
        EXPECT_TRUE(reportOf(window).contains(QStringLiteral("三级幻想之星每个 1.2 万金币")))
            << "the prices set since";
    }
    QSettings().remove(QStringLiteral("advisor/prices"));
    ScriptedSource rng;
    MainWindow window(rng);
    EXPECT_TRUE(reportOf(window).contains(QStringLiteral("价格（消耗统计自带）："))) << "none set";
}

TEST_F(AppTest, TheGameOverBoxWritesInTheSongFace) {
    GameBox box(QStringLiteral("GAME OVER"), QStringLiteral("恭喜！装备全爆完啦...重新来过吧！"), &window);
    box.show();
    const QImage shot = box.grab().toImage();
    // The text is drawn from the Song face's strikes in its own colour, and
    // the button is a painted one, not a style's.
    EXPECT_GE(brightest(shot, QRect(0, 0, shot.width(), box.okButton().top() - 4), 15), 200);
    EXPECT_TRUE(inkOf(shot, box.okButton(), qRgb(214, 172, 96)).isValid()) << "the button's gold border";
    EXPECT_TRUE(box.findChildren<QWidget*>().isEmpty()) << "no widgets of the style inside";
}

// What a player sees of the window's controls.
std::vector<std::tuple<bool, std::string, double, double>> controlsOf(MainWindow& window) {
    std::vector<std::tuple<bool, std::string, double, double>> out;
    for (const ControlState& c : window.form().w.controls())
        out.emplace_back(c.shown, c.caption, c.left, c.top);
    return out;
}

// Shows a window on one of the two offscreen screens (see main): "plain"
// at 100 %, "dense" at 200 %.
void placeOn(QWidget& window, const char* screenName) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() != QLatin1String(screenName)) continue;
        window.setScreen(screen);
        window.move(screen->geometry().topLeft());
    }
    window.show();
}

TEST(AppScale, AClickAtALogicalPointHitsTheSameControlAtScaleOneAndTwo) {
    ScriptedSource rng1, rng2;
    MainWindow plain(rng1), dense(rng2);
    placeOn(plain, "plain");
    placeOn(dense, "dense");
    ASSERT_EQ(plain.devicePixelRatioF(), 1);
    ASSERT_EQ(dense.devicePixelRatioF(), 2);
    EXPECT_EQ(dense.size(), QSize(766, 547));

    // Through the window system, which maps device pixels to logical ones:
    // the frame's corner, the credit text, a profession, the punching furnace,
    // a piece, + twice and −, then the edges of the 打孔查询 click area
    // (482.67 to 555.67 across).
    const QPoint points[] = {{215, 120}, {300, 235}, {300, 315}, {700, 270}, {420, 100}, {531, 390},
                             {531, 390}, {553, 390}, {482, 478}, {483, 478}, {555, 478}, {556, 478}};
    for (const QPoint at : points) {
        for (MainWindow* w : {&plain, &dense}) {
            // A second apart, so that no two clicks make a double-click.
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at, 1000);
        }
        EXPECT_EQ(controlsOf(plain), controlsOf(dense)) << "after a click at " << at.x() << "," << at.y();
    }
    EXPECT_EQ(dense.form().w.caption("sxgs"), "1") << "the clicks reached the punching panel";
}

TEST(AppScale, EachScaleDrawsItsOwnPictures) {
    ScriptedSource rng1, rng2;
    MainWindow plain(rng1), dense(rng2);
    placeOn(plain, "plain");
    placeOn(dense, "dense");
    const QImage one = plain.canvas().grab().toImage();
    const QImage two = dense.canvas().grab().toImage();
    ASSERT_EQ(two.size(), QSize(1532, 1094));
    // Open ground right of the start dialog, drawn pixel for pixel from the
    // picture of its scale.
    const QImage ground1(QStringLiteral(":/assets/background.png"));
    const QImage ground2(QStringLiteral(":/assets/background@2x.png"));
    const QRect spot(560, 20, 40, 40);
    EXPECT_EQ(one.copy(spot).convertToFormat(QImage::Format_RGB32),
              ground1.copy(spot).convertToFormat(QImage::Format_RGB32));
    const QRect spot2(spot.topLeft() * 2, spot.size() * 2);
    EXPECT_EQ(two.copy(spot2).convertToFormat(QImage::Format_RGB32),
              ground2.copy(spot2).convertToFormat(QImage::Format_RGB32));
}

// The background decoded ahead on another thread is drawn only at the scale
// it was decoded for; at the other the window decodes its own.
TEST(AppScale, TheBackgroundDecodedAheadIsDrawnOnlyAtItsScale) {
    const struct {
        const char* screen;
        int scale;
        double aheadRatio;
    } cases[] = {{"plain", 1, 1}, {"dense", 2, 2}, {"plain", 1, 2}, {"dense", 2, 1}};
    for (const auto& c : cases) {
        ScriptedSource rng;
        MainWindow window(rng);
        window.pictures().adopt(PictureAhead(c.aheadRatio));
        placeOn(window, c.screen);
        const QImage frame = window.canvas().grab().toImage();
        const QImage ground(c.scale == 2 ? QStringLiteral(":/assets/background@2x.png")
                                         : QStringLiteral(":/assets/background.png"));
        const QRect spot(QPoint(560, 20) * c.scale, QSize(40, 40) * c.scale);
        EXPECT_EQ(frame.copy(spot).convertToFormat(QImage::Format_RGB32),
                  ground.copy(spot).convertToFormat(QImage::Format_RGB32))
            << c.screen << ", decoded ahead for a ratio of " << c.aheadRatio;
    }
}

}  // namespace
}  // namespace furnace

int main(int argc, char** argv) {
    // Offscreen screens side by side: a plain one, one scaled to 200 %, a
    // 1920x1080 laptop screen at 200 %, too small for the game and the
    // advisor, and one at 150 %.
    QTemporaryFile screens;
    if (!screens.open()) return 1;
    screens.write(R"({"screens": [
        {"name": "plain", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "dense", "x": 1920, "y": 0, "width": 3840, "height": 2400, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "laptop", "x": 5760, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "tablet", "x": 7680, "y": 0, "width": 2400, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96}
    ]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    qputenv("QT_SCREEN_SCALE_FACTORS", "plain=1;dense=2;laptop=2;tablet=1.5");
    QApplication app(argc, argv);
    // The advisor's settings go to a folder of this run's own, never the
    // player's, nor one that tests running beside it write to.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
