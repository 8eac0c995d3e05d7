// The pictures under assets/ against the window's control table and against
// the layout the generator paints from.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdlib>
#include <set>
#include <string>

#include "descriptions.h"
#include "layout.h"
#include "style.h"
#include "ui/controls.h"

namespace furnace::art {
namespace {

// The name is passed as pointer plus length because a string_view need not end in a terminator,
// and it is joined onto the assets directory fixed at build time.
QString assetPath(std::string_view file) {
    return QDir(QStringLiteral(FURNACE_ASSETS_DIR))
        .filePath(QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())));
}

// EXPECT rather than ASSERT lets the test go on with a null picture, so the size or pixel checks
// that follow fail as well and name the file.
QImage load(std::string_view file) {
    QImage img(assetPath(file));
    EXPECT_FALSE(img.isNull()) << file;
    return img;
}

// The asset file of a control from the window's table; an index of -1 means a control that has no
// index.
std::string file(std::string_view name, int index = -1) { return control(name, index).assetName(); }

// Alpha is dropped here, so colour checks compare only red, green and blue.
Rgb at(const QImage& img, QPoint p) {
    const QColor c = img.pixelColor(p);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

std::string show(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// NAME.png, or NAME@2x.png at twice the scale.
std::string atScale(std::string_view file, int scale) {
    std::string name(file);
    if (scale > 1) name.insert(name.rfind('.'), "@" + std::to_string(scale) + "x");
    return name;
}

// Every name checked is added to `expected`, and the directory scan at the end then fails any PNG
// outside that set.
TEST(Assets, EveryPictureHasItsControlsSizeAtBothScalesAndNothingElseIsThere) {
    std::set<QString> expected;
    for (const int scale : {1, 2}) {
        for (const ControlDef& d : controlTable()) {
            // Only picture controls that carry an image have files; other kinds are neither
            // checked nor expected.
            if (d.kind != Kind::Picture || !d.hasImage) continue;
            const std::string name = atScale(d.assetName(), scale);
            expected.insert(QString::fromStdString(name));
            EXPECT_EQ(load(name).size(),
                      QSize(static_cast<int>(d.rect.width), static_cast<int>(d.rect.height)) * scale)
                << name;
        }
        const std::string background = atScale(kBackgroundAsset, scale), icon = atScale(kIconAsset, scale);
        EXPECT_EQ(load(background).size(), QSize(kBackgroundWidth, kBackgroundHeight) * scale);
        EXPECT_EQ(load(icon).size(), QSize(kIconSize, kIconSize) * scale);
        expected.insert(QString::fromStdString(background));
        expected.insert(QString::fromStdString(icon));
    }
    // Home-screen icons come at one scale only, each square at its listed size, with no @2x
    // partner.
    for (const int size : kHomeScreenIconSizes) {
        const std::string name = "icon-" + std::to_string(size) + ".png";
        EXPECT_EQ(load(name).size(), QSize(size, size)) << name;
        expected.insert(QString::fromStdString(name));
    }
    // entryList gives bare file names, which is the same form the set holds.
    for (const QString& f : QDir(QStringLiteral(FURNACE_ASSETS_DIR)).entryList({QStringLiteral("*.png")})) {
        EXPECT_TRUE(expected.count(f)) << f.toStdString() << " belongs to no control";
    }
}

// Mean absolute difference per channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    // Both pictures are turned into ARGB32 so that pixel() reads alpha as well. The loop walks x's
    // size, so b must be at least as large as a. For a 1x1 pair differing by 8 in red only, the
    // result is 8 / 4 = 2.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

TEST(Assets, EachDoublePictureIsThePlainOnePaintedFiner) {
    for (const QString& f :
         QDir(QStringLiteral(FURNACE_ASSETS_DIR)).entryList({QStringLiteral("*@2x.png")})) {
        const std::string two = f.toStdString();
        const std::string one = two.substr(0, two.size() - 7) + ".png";
        const QImage small = load(one), large = load(two);
        // Halved, it shows what the plain picture shows, where it shows it
        // (text differs most: smoothed at twice the size, bitmap strokes at 100 %).
        const QImage halved = large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The limit of 16 is on a 0 to 255 scale per channel, averaged over all four channels.
        EXPECT_LT(meanDifference(halved, small), 16) << two;
    }
    // Where there are curves, noise and text, it is no blown-up copy.
    for (const std::string_view name : {kBackgroundAsset, kIconAsset, std::string_view("jgjm.png"),
                                        std::string_view("dkjm.png"), std::string_view("sy.png")}) {
        const QImage small = load(name), large = load(atScale(name, 2));
        // Fast scaling repeats each pixel in a 2x2 block, so a mere enlargement of the plain
        // picture would differ by 0. More than 0.5 shows that new detail was painted.
        const QImage blown = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_GT(meanDifference(blown, large), 0.5) << name;
    }
}

TEST(Assets, OnlyTheFlashFramesKeepAlphaAndTheyPulse) {
    for (const QString& f : QDir(QStringLiteral(FURNACE_ASSETS_DIR)).entryList({QStringLiteral("*.png")})) {
        const QImage img(assetPath(f.toStdString()));
        // An alpha channel is required exactly for names starting with "tx" and forbidden for
        // every other PNG.
        EXPECT_EQ(img.hasAlphaChannel(), f.startsWith(QStringLiteral("tx"))) << f.toStdString();
    }
    // A sum of alphas is never negative, so -1 cannot match and frame 1 passes the repeat check.
    double previous = -1;
    for (int i = 1; i <= 8; ++i) {
        const QImage frame = load(file("tx", i));
        const QPoint centre = frame.rect().center();
        // Frames 1 to 8 must be fully clear at the centre and above 100 alpha in row 1, halfway
        // across.
        EXPECT_EQ(frame.pixelColor(centre).alpha(), 0) << "the list shows through frame " << i;
        EXPECT_GT(frame.pixelColor(frame.width() / 2, 1).alpha(), 100)
            << "frame " << i << " glows at its rim";
        double glow = 0;
        for (int y = 0; y < frame.height(); ++y) {
            // The sum of alphaF is the frame's total opacity. Each frame must differ from the one
            // before it, so no two neighbouring frames are the same.
            for (int x = 0; x < frame.width(); ++x) glow += frame.pixelColor(x, y).alphaF();
        }
        EXPECT_NE(glow, previous) << "frame " << i << " repeats the one before";
        previous = glow;
    }
}

TEST(Assets, SharedPicturesAreOneAndTheSameFile) {
    // Every file in a group is compared byte for byte with the group's first file; the first is
    // also compared with itself, which always matches.
    const std::vector<std::vector<std::string>> groups = {
        {file("zb", 4), file("zb", 8), file("zb", 12), file("zb", 16), file("zb", 20)},
        {file("xzb", 4), file("xzb", 8), file("xzb", 12), file("xzb", 16), file("xzb", 20)},
        {file("zb", 1), file("zb", 5)},
        {file("kg"), file("kgg"), file("ksk"), file("dmz")},
        {file("jgyck"), file("dkyck")},
    };
    for (const auto& group : groups) {
        QFile first(assetPath(group.front()));
        // ASSERT ends the test when a file won't open, since readAll on a closed file would
        // compare empty data.
        ASSERT_TRUE(first.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        for (const auto& other : group) {
            QFile f(assetPath(other));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes) << other << " differs from " << group.front();
        }
    }
}

// The runs of rows of a tooltip picture that hold text: rows with a pixel
// other than the strip's fill between its rims.
int textBands(const QImage& img) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = 3; x < img.width() - 3 && !ink; ++x) ink = at(img, {x, y}) != kTipFill;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

TEST(Assets, EveryTooltipBodyShowsEveryLine) {
    // Pieces 1 to 21 must each show as many text bands as bodyLines gives lines.
    for (int n = 1; n <= 21; ++n) {
        EXPECT_EQ(textBands(load(file("zb", n))), static_cast<int>(bodyLines(n).size())) << "piece " << n;
    }
}

// Midpoints of the four sides of a rectangle, `inset` pixels in.
std::vector<QPoint> sides(const QRect& r, int inset) {
    const QRect in = r.adjusted(inset, inset, -inset, -inset);
    const QPoint c = in.center();
    return {{c.x(), in.top()}, {c.x(), in.bottom()}, {in.left(), c.y()}, {in.right(), c.y()}};
}

TEST(PanelLayout, EveryClickAreaLiesOnItsPaintedButton) {
    for (const PanelLayout& l : panelLayouts()) {
        const QImage panel = load(file(l.picture));
        // Button rects are in window coordinates; subtracting the panel's top-left turns them into
        // coordinates inside the panel picture.
        const QPoint origin = l.rect.topLeft();
        for (const PaintedButton& b : l.buttons) {
            SCOPED_TRACE(std::string(l.picture) + " " + std::string(b.click));
            EXPECT_TRUE(b.rect.contains(coveredRect(b.click))) << "the click area leaves its button";
            EXPECT_TRUE(l.rect.contains(b.rect));
            // The outermost pixel at each side's midpoint must be kOutline, and the pixel one step
            // in must be kGold.
            for (const QPoint p : sides(b.rect, 0))
                EXPECT_EQ(at(panel, p - origin), kOutline) << "outline at " << p.x() << "," << p.y();
            for (const QPoint p : sides(b.rect, 1))
                EXPECT_EQ(at(panel, p - origin), kGold) << "border at " << p.x() << "," << p.y();
            if (b.greyed.empty()) continue;
            // The greyed picture is the same button in greys, drawn over it.
            const QRect greyed = drawnRect(b.greyed);
            EXPECT_TRUE(b.rect.contains(greyed));
            const QImage grey = load(file(b.greyed));
            // Only midpoints that fall inside the greyed picture are checked, because it may cover
            // just part of the button.
            for (const QPoint p : sides(b.rect, 1)) {
                if (greyed.contains(p)) {
                    EXPECT_EQ(at(grey, p - greyed.topLeft()), kGreyEdge)
                        << "grey at " << p.x() << "," << p.y();
                }
            }
            for (const QPoint p : sides(b.rect, 0)) {
                if (greyed.contains(p)) {
                    EXPECT_EQ(at(grey, p - greyed.topLeft()), kOutline);
                }
            }
        }
        // Each unordered pair of buttons is tested once.
        for (std::size_t i = 0; i < l.buttons.size(); ++i) {
            for (std::size_t j = i + 1; j < l.buttons.size(); ++j) {
                EXPECT_FALSE(l.buttons[i].rect.intersects(l.buttons[j].rect))
                    << l.buttons[i].click << " overlaps " << l.buttons[j].click;
            }
        }
    }
    // The close button of both working panels is painted exactly under its click area.
    for (const char* name : {"jgjm", "dkjm"}) {
        const PanelLayout& l = panelLayout(name);
        EXPECT_EQ(l.close, coveredRect("cx"));
        EXPECT_TRUE(l.rect.contains(l.close));
        const QImage panel = load(file(name));
        for (const QPoint p : sides(l.close, 1)) EXPECT_EQ(at(panel, p - l.rect.topLeft()), kGold) << name;
    }
}

TEST(PanelLayout, EveryFigureSitsInItsBoxClearOfItsCaption) {
    for (const PanelLayout& l : panelLayouts()) {
        const QImage panel = load(file(l.picture));
        const QPoint origin = l.rect.topLeft();
        for (const FigureBox& b : l.boxes) {
            SCOPED_TRACE(std::string(l.picture) + " " + std::string(b.label));
            const QRect label = coveredRect(b.label);
            // Shrinking the box by one pixel keeps the written figure off the box's edge.
            EXPECT_TRUE(b.rect.adjusted(1, 1, -1, -1).contains(label)) << "the figure leaves its box";
            // Nothing is painted where the figure is written: no caption, no edge.
            const Rgb fill = b.caption.empty() ? kSlotFill : kBoxFill;
            int stray = 0;
            for (int y = label.top(); y <= label.bottom(); ++y) {
                for (int x = label.left(); x <= label.right(); ++x)
                    stray += at(panel, QPoint(x, y) - origin) == fill ? 0 : 1;
            }
            EXPECT_EQ(stray, 0) << "pixels that are not the box's fill " << show(fill);
            if (b.caption.empty()) continue;
            for (const QPoint p : sides(b.rect, 0)) EXPECT_EQ(at(panel, p - origin), kBoxEdge);
            // The caption stands just left of the box.
            int lit = 0;
            for (int y = b.rect.top(); y <= b.rect.bottom(); ++y) {
                // These are the 15 columns from left-16 to left-2; the column right next to the
                // box is left out.
                for (int x = b.rect.left() - 16; x < b.rect.left() - 1; ++x) {
                    const QColor c = panel.pixelColor(QPoint(x, y) - origin);
                    // A pixel with lightness over 150 counts as caption ink, and more than 5 such
                    // pixels are needed.
                    lit += c.lightness() > 150 ? 1 : 0;
                }
            }
            EXPECT_GT(lit, 5) << "no caption beside the box";
            for (const PaintedButton& button : l.buttons) {
                EXPECT_FALSE(b.rect.intersects(button.rect)) << "the box runs into " << button.click;
            }
        }
    }
}

TEST(PanelLayout, PicturesOverAPanelMeetItWithoutASeam) {
    const struct {
        const char* panel;
        const char* picture;
        int index;
    } cases[] = {{"jgjm", "wn", -1}, {"jgjm", "jgj0", -1}, {"jgjm", "zdjg0", -1}, {"dkjm", "dkj0", -1},
                 {"dkjm", "sx", -1}, {"dkjm", "dkcl", 1},  {"dkjm", "dkcl", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + std::to_string(c.index));
        const QImage under = load(file(c.panel));
        const QImage over = load(file(c.picture, c.index));
        const QRect r = drawnRect(c.picture, c.index);
        const QPoint origin = drawnRect(c.panel).topLeft();
        // ASSERT stops before the corners are read, since a picture sticking out of the panel
        // would put the panel lookups outside its picture.
        ASSERT_TRUE(drawnRect(c.panel).contains(r));
        // The corners of a picture drawn over a panel repeat the panel there.
        for (const QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            // Each corner of the overlay must equal the panel pixel beneath it, so no edge shows
            // where they meet.
            EXPECT_EQ(at(over, p - r.topLeft()), at(under, p - origin)) << p.x() << "," << p.y();
        }
    }
}

}  // namespace
}  // namespace furnace::art
