// The Qt front end under the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/fonts.h"
#include "app/main_window.h"
#include "model/catalogue.h"
#include "model/hidden.h"
#include "model/statistics.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

class AppTest : public testing::Test {
protected:
    ScriptedSource rng;
    MainWindow window{rng};
};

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

TEST(AppFonts, ResolveToTheIntendedFamiliesAndALogMessageFillsOneLine) {
    ASSERT_TRUE(missingFonts().isEmpty());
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

TEST_F(AppTest, TheMessageBoxShowsItsTextAndTitleAndCloses) {
    QString title, text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        box->button(QMessageBox::Ok)->click();
    });
    window.host().messageBox("恭喜！装备全爆完啦...重新来过吧！", "GAME OVER");
    EXPECT_EQ(title, QStringLiteral("GAME OVER"));
    EXPECT_EQ(text, QStringLiteral("恭喜！装备全爆完啦...重新来过吧！"));
    EXPECT_EQ(window.host().boxesShown(), 1);
}

}  // namespace
}  // namespace furnace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
