// The furnace panels and the pictures that lie on them. Pictures drawn over
// a panel start as a copy of the panel's pixels beneath them, so they meet
// it without a seam and can stay opaque.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "icons.h"
#include "layout.h"
#include "style.h"

namespace furnace::art {
namespace {

// Used only by flashFrame, to step its glow through half a sine wave.
constexpr double kPi = 3.14159265358979323846;

// Turns a rectangle in window coordinates into the panel's own coordinates by shifting it by the
// panel's top-left. A panel at (100, 50) maps a slot at (120, 70) to (20, 20), and every layout
// rect drawn into a panel image goes through this.
QRect local(const QRect& r, const PanelLayout& l) { return r.translated(-l.rect.topLeft()); }

Rgb mixRgb(Rgb a, Rgb b, double t) {
    const QColor c = mix(qc(a), qc(b), t);
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// A small gold diamond, 4 pixels from its centre to each point, with a one-pixel dark edge; it
// ends the title flourishes and marks the corners of the equipment well.
void corner(QPainter& p, QPointF c) {
    QPainterPath d;
    d.moveTo(c + QPointF(0, -4));
    d.lineTo(c + QPointF(4, 0));
    d.lineTo(c + QPointF(0, 4));
    d.lineTo(c + QPointF(-4, 0));
    d.closeSubpath();
    p.setPen(QPen(qc(kOutline), 1));
    p.setBrush(qc(kGoldLight));
    p.drawPath(d);
}

// A two-pixel rule: a gold line that fades out at both ends, over a dark line one pixel below that
// reads as its shadow.
void separator(QPainter& p, int left, int right, int y) {
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0, qc(kGold, 0));
    g.setColorAt(0.5, qc(kGold, 200));
    g.setColorAt(1, qc(kGold, 0));
    p.fillRect(QRect(left, y, right - left, 1), g);
    p.fillRect(QRect(left, y + 1, right - left, 1), QColor(0, 0, 0, 90));
}

// A gold disc of radius 5.5, lit from the upper left, with a small square stamped in its middle;
// save and restore keep the antialiasing switch local to it.
void coin(QPainter& p, QPointF c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient g(c - QPointF(1.5, 1.5), 6);
    g.setColorAt(0, QColor(255, 245, 170));
    g.setColorAt(0.6, QColor(230, 170, 40));
    g.setColorAt(1, QColor(130, 80, 10));
    p.setPen(QPen(QColor(90, 50, 0), 1));
    p.setBrush(g);
    p.drawEllipse(c, 5.5, 5.5);
    p.setPen(QPen(QColor(150, 95, 10), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - 1.5, c.y() - 1.5, 3, 3));
    p.restore();
}

// Starts from the background pixels under the panel, so the translucent body fill lets them show
// through. It then paints in order: body, speckle, rim, title, well, slots, boxes, captions and
// buttons. Each later layer overwrites the earlier ones, so moving a step changes what lies on
// top.
QImage paintPanel(const PanelLayout& l, const QImage& background) {
    QImage img = cropOpaque(background, l.rect);
    const int w = area(img).width(), h = area(img).height();
    QPainter p(&img);
    // The ground shows faintly through the dark cloth of the dialog.
    QLinearGradient body(0, 0, 0, h);
    body.setColorAt(0, qc(kPanel, 240));
    body.setColorAt(1, qc(mixRgb(kPanel, kOutline, 0.4), 244));
    p.fillRect(area(img), body);
    // Sparse warm speckle. n mixes smooth and per-pixel noise and stays below 1, so only values
    // above 0.72 mark a pixel, with alpha (n - 0.72) * 40, which is at most 11; n = 0.8 gives
    // alpha 3.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double n = valueNoise(x, y, 9, 31) * 0.6 + hashNoise(x, y, 32) * 0.4;
            if (n > 0.72)
                p.fillRect(QRect(x, y, 1, 1), QColor(255, 230, 200, static_cast<int>((n - 0.72) * 40)));
        }
    }
    dialogRim(p, area(img));

    const QRect title = local(l.titleBar, l);
    titleBar(p, title);
    p.setFont(kai(17, true));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    outlinedText(p, QRectF(title).translated(0, 1), Qt::AlignCenter, qs(l.title), qc(kGoldLight),
                 QColor(50, 4, 2, 240));
    // Gold flourishes either side of the title.
    p.setRenderHint(QPainter::Antialiasing, true);
    // For side -1 and side 1 the flourish mirrors about the title's centre: a line from 44 to 84
    // pixels out, then a diamond at 88.
    for (const int side : {-1, 1}) {
        const double cx = title.center().x() + side * 44.0;
        const double y = title.center().y() + 1;
        p.setPen(QPen(qc(kGold), 1));
        p.drawLine(QPointF(cx, y), QPointF(cx + side * 40, y));
        corner(p, QPointF(cx + side * 44, y));
    }
    // Antialiasing goes back off so the close button and the frames after it keep hard pixel
    // edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    closeButton(p, local(l.close, l));

    // The equipment area: a framed dark well.
    const QRect well = local(l.well, l);
    goldFrame(p, well, qc(kWell));
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel offsets put each antialiased diamond's centre on a pixel centre just inside
    // the frame's corners.
    for (const QPointF c :
         {QPointF(well.left() + 1.5, well.top() + 1.5), QPointF(well.right() - 0.5, well.top() + 1.5),
          QPointF(well.left() + 1.5, well.bottom() - 0.5),
          QPointF(well.right() - 0.5, well.bottom() - 0.5)}) {
        corner(p, c);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // The rule sits 4 pixels below the well and 12 pixels in from each side of the panel.
    separator(p, 12, w - 12, well.bottom() + 4);

    // Each slot gets an outline-coloured ring one pixel outside its own lighter edge, so the slot
    // reads as sunk into the panel.
    for (const QRect& s : l.slotRects) {
        const QRect r = local(s, l);
        flatBox(p, r.adjusted(-1, -1, 1, 1), kSlotFill, kOutline);
        flatBox(p, r, kSlotFill, kSlotEdge);
    }
    // Only boxes with a caption are painted here; boxes without one leave the panel as it is.
    for (const FigureBox& b : l.boxes) {
        if (!b.caption.empty()) flatBox(p, local(b.rect, l), kBoxFill, kBoxEdge);
    }
    p.setFont(song(12));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Caption& c : l.captions) {
        outlinedText(p, QRectF(local(c.rect, l)).translated(0, 1), c.align, qs(c.text), qc(kCaption));
    }
    // The box with this caption gets a coin 9 pixels to the right of its right edge, centred on
    // the box's height.
    for (const FigureBox& b : l.boxes) {
        if (std::string_view(b.caption) == "消耗金币")
            coin(p, QPointF(local(b.rect, l).right() + 9, local(b.rect, l).center().y() + 0.5));
    }
    // Buttons and decorations are painted the same way, so they are joined into one list. Only the
    // entries from l.buttons can also have greyed pictures.
    std::vector<PaintedButton> painted = l.buttons;
    painted.insert(painted.end(), l.decorations.begin(), l.decorations.end());
    for (const PaintedButton& b : painted) {
        const QRect r = local(b.rect, l);
        // Buttons at least 28 pixels tall get the large Kai label and smaller ones the 12-pixel
        // Song. greyed repeats this test, so both states of a button share the same label.
        const bool big = r.height() >= 28;
        button(p, r, qs(b.text), false, big ? kai(18, true) : song(12, true));
    }
    return img;
}

// A button drawn greyed over the panel, cut to the greyed picture's rect.
QImage greyed(const QImage& panel, const PanelLayout& l, const PaintedButton& b) {
    // The button is painted on a copy, so the panel picture stays unchanged for the other buttons
    // and for the pictures cropped from it later.
    QImage copy = panel.copy();
    {
        // The painter lives in its own block so it has finished with the copy before cropOpaque
        // reads it.
        QPainter p(&copy);
        const QRect r = local(b.rect, l);
        button(p, r, qs(b.text), true, r.height() >= 28 ? kai(18, true) : song(12, true));
    }
    // The crop uses the rect looked up under b.greyed, not the button's own rect.
    return cropOpaque(copy, local(drawnRect(b.greyed), l));
}

// A picture over the panel, painted by `paint` in window coordinates.
template <class Paint>
QImage over(const QImage& panel, const PanelLayout& l, const QRect& at, Paint paint) {
    // at is in window coordinates. The crop uses its panel-local form, while the translation lets
    // paint draw straight in window coordinates, as the callers' drawnRect values are.
    QImage img = cropOpaque(panel, local(at, l));
    QPainter p(&img);
    p.translate(-at.topLeft());
    paint(p);
    return img;
}

// Fills the whole image with a figure box: a one-pixel box edge around the box fill.
void countBox(QImage& img) {
    QPainter p(&img);
    flatBox(p, area(img), kBoxFill, kBoxEdge);
}

// A button with no label that carries a minus sign, or a plus sign when plus is set. The centre
// moves one pixel down, and also one pixel right when the width is even.
void smallButton(QPainter& p, QRect r, bool plus) {
    button(p, r, QString(), false, song(10));
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint c = r.center() + QPoint(r.width() % 2 == 0 ? 1 : 0, 1);
    // A dark bar 9 by 3 pixels lies under the 7 by 1 light bar, giving the sign a one-pixel
    // outline.
    p.fillRect(QRect(c.x() - 4, c.y() - 1, 9, 3), QColor(30, 8, 4));
    p.fillRect(QRect(c.x() - 3, c.y(), 7, 1), qc(kButtonText));
    if (plus) {
        p.fillRect(QRect(c.x() - 1, c.y() - 4, 3, 9), QColor(30, 8, 4));
        // The dark vertical bar covers the middle of the light horizontal bar just drawn, so that
        // bar is painted again before the light vertical bar goes on top.
        p.fillRect(QRect(c.x() - 3, c.y(), 7, 1), qc(kButtonText));
        p.fillRect(QRect(c.x(), c.y() - 3, 1, 7), qc(kButtonText));
    }
}

// Writes the stack count at the slot's bottom right, 3 pixels from the right edge and 1 from the
// bottom, in white over a solid black outline.
void countMark(QPainter& p, QRect slot) {
    p.setFont(song(11, true));
    outlinedText(p, QRectF(slot.adjusted(0, 0, -3, -1)), Qt::AlignRight | Qt::AlignBottom,
                 QStringLiteral("10"), QColor(255, 255, 255), QColor(0, 0, 0, 255));
}

// The glow around the equipment area, frame i of 8: it swells to its
// brightest in the middle of the flash, and two sparks run round the rim.
QImage flashFrame(int i, QSize size) {
    QImage img = alphaImage(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // For i from 1 to 8 the phase rises from sin(pi/9), about 0.34, to about 0.98 at frames 4 and
    // 5, then falls back, so no frame reaches exactly 0 or 1.
    const double phase = std::sin(kPi * i / 9.0);  // 0..1..0 over the frames
    const QRectF rim = QRectF(area(img)).adjusted(1.5, 1.5, -1.5, -1.5);
    // The glow is 8 to 15 rings deep: frame 1 gives 5 + round(3.4) = 8 and frame 4 gives 5 +
    // round(9.85) = 15.
    const int depth = 5 + static_cast<int>(std::lround(10 * phase));
    // Rings are drawn from the innermost, k = depth, out to the rim. fall grows from 1/(depth + 1)
    // to 1 and is squared, so alpha is highest at the rim and fades inward, scaled by 0.45 up to 1
    // with the phase.
    for (int k = depth; k >= 0; --k) {
        const double fall = 1.0 - static_cast<double>(k) / (depth + 1);
        QColor c = qc(kGlow, static_cast<int>(std::lround(255 * fall * fall * (0.45 + 0.55 * phase))));
        p.setPen(QPen(c, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rim.adjusted(k, k, -k, -k), 4, 4);
    }
    // A pale line on the rim itself, whose alpha climbs from 150 toward 255 with the phase.
    p.setPen(QPen(QColor(255, 250, 220, static_cast<int>(150 + 105 * phase)), 1.5));
    p.drawRoundedRect(rim, 4, 4);
    // Sparks travel a quarter of the rim per two frames.
    const QRectF track = rim.adjusted(4, 4, -4, -4);
    const double perimeter = 2 * (track.width() + track.height());
    for (int s = 0; s < 2; ++s) {
        // Sparks run a few pixels inside the rim, so that they are not cut.
        double d = std::fmod((i - 1) / 8.0 * perimeter + s * perimeter / 2 + 40, perimeter);
        QPointF pt;
        // d is walked clockwise round the rim: along the top, down the right, back along the
        // bottom, then up the left. Each failed test subtracts the edge just passed.
        if (d < rim.width())
            pt = QPointF(rim.left() + d, rim.top());
        else if ((d -= rim.width()) < rim.height())
            pt = QPointF(rim.right(), rim.top() + d);
        else if ((d -= rim.height()) < rim.width())
            pt = QPointF(rim.right() - d, rim.bottom());
        else
            pt = QPointF(rim.left(), rim.bottom() - (d - rim.width()));
        QRadialGradient g(pt, 20);
        g.setColorAt(0, QColor(255, 255, 235, 255));
        g.setColorAt(0.3, qc(kGlow, 230));
        g.setColorAt(1, qc(kGlow, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(pt, 20, 20);
        p.setPen(QPen(QColor(255, 255, 255, 230), 1));
        p.drawLine(pt - QPointF(9, 0), pt + QPointF(9, 0));
        p.drawLine(pt - QPointF(0, 9), pt + QPointF(0, 9));
    }
    return img;
}

// An opaque box for the statistics summary: a dark radial ground, eight glow rings fading inward,
// and a pale line on the rim.
QImage statisticsBox(QSize size) {
    QImage img = opaqueImage(size.width(), size.height(), kWell);
    QPainter p(&img);
    const QRect r = area(img);
    QRadialGradient bg(r.center(), r.width() * 0.75);
    bg.setColorAt(0, QColor(34, 20, 26));
    bg.setColorAt(1, QColor(10, 8, 10));
    p.fillRect(r, bg);
    p.setRenderHint(QPainter::Antialiasing, true);
    // fall = 1 - k/8 gives alpha 200 * fall * fall: 3 for the innermost ring at k = 7 and 200 on
    // the rim at k = 0.
    for (int k = 7; k >= 0; --k) {
        const double fall = 1.0 - k / 8.0;
        p.setPen(QPen(QColor(255, 150, 160, static_cast<int>(200 * fall * fall)), 1.2));
        p.drawRoundedRect(QRectF(r).adjusted(1.5 + k, 1.5 + k, -1.5 - k, -1.5 - k), 5, 5);
    }
    p.setPen(QPen(QColor(255, 225, 215), 1.3));
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    // No painted heading: the summary's first line is its title.
    return img;
}

}  // namespace

// Every panel and its greyed buttons are stored first, because the pictures made by over take
// their ground from the stored panel images.
void addPanels(Sheet& sheet, const QImage& background) {
    for (const PanelLayout& l : panelLayouts()) {
        const QImage panel = paintPanel(l, background);
        sheet[std::string(l.picture) + ".png"] = panel;
        for (const PaintedButton& b : l.buttons) {
            // Only buttons that name a greyed picture get one.
            if (!b.greyed.empty()) sheet[std::string(b.greyed) + ".png"] = greyed(panel, l, b);
        }
    }
    const PanelLayout& jg = panelLayout("jgjm");
    const PanelLayout& dk = panelLayout("dkjm");
    const QImage& jgImg = sheet.at("jgjm.png");
    const QImage& dkImg = sheet.at("dkjm.png");

    sheet["wn.png"] = over(jgImg, jg, drawnRect("wn"), [](QPainter& p) { blackStone(p, drawnRect("wn")); });
    sheet["sx.png"] = over(dkImg, dk, drawnRect("sx"), [](QPainter& p) { starGem(p, drawnRect("sx")); });
    // The count boxes do not copy the panel, because flatBox covers the whole image and none of
    // the ground would show.
    for (const char* name : {"jgwnk", "sxk"}) {
        QImage box = opaqueImage(drawnRect(name).width(), drawnRect(name).height(), kBoxFill);
        countBox(box);
        sheet[std::string(name) + ".png"] = box;
    }
    sheet["jia.png"] =
        over(dkImg, dk, drawnRect("jia"), [](QPainter& p) { smallButton(p, drawnRect("jia"), true); });
    sheet["jian.png"] =
        over(dkImg, dk, drawnRect("jian"), [](QPainter& p) { smallButton(p, drawnRect("jian"), false); });
    // Seven material pictures. Tiers 1 to 5 show two materials each and tiers 6 and 7 show one, so
    // the material numbers are 0 and 1 for tier 1, 8 and 9 for tier 5, 10 for tier 6 and 11 for
    // tier 7. The materials always fill the panel's first slots.
    for (int tier = 1; tier <= 7; ++tier) {
        sheet["dkcl" + std::to_string(tier) + ".png"] =
            over(dkImg, dk, drawnRect("dkcl", tier), [&](QPainter& p) {
                const int first = tier <= 5 ? 2 * (tier - 1) : 4 + tier;
                const int count = tier <= 5 ? 2 : 1;
                for (int k = 0; k < count; ++k) {
                    const QRect slot = dk.slotRects[static_cast<std::size_t>(k)];
                    material(p, QRectF(slot).adjusted(2, 2, -2, -2), first + k);
                    countMark(p, slot);
                }
            });
    }
    // Eight glow frames, each sized by its own drawn rect, on a transparent ground so they can lie
    // over anything.
    for (int i = 1; i <= 8; ++i)
        sheet["tx" + std::to_string(i) + ".png"] = flashFrame(i, drawnRect("tx", i).size());
    sheet["tongjibj.png"] = statisticsBox(drawnRect("tongjibj").size());
}

}  // namespace furnace::art
