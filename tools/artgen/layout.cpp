/*
 * Turns the window's control table into paint positions for the three furnace panels. control()
 * finds a row by name and index, drawnRect rounds it the way the window draws, and coveredRect
 * takes every pixel it touches. processing, punching and inlay each start from frame() and add
 * slots, boxes, captions and buttons placed from named controls. panelLayouts builds all three
 * once, on its first call, into a function-local static, and panelLayout picks one by picture
 * name; a missing control name makes that first build throw.
 */
#include "layout.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace furnace::art {

// A linear search that returns the first match, so any later row with the same name and index is
// never reached. The error message names only the control, not the index.
const ControlDef& control(std::string_view name, int index) {
    for (const ControlDef& d : controlTable()) {
        if (d.name == name && d.index == index) return d;
    }
    throw std::out_of_range("no control " + std::string(name));
}

QRect drawnRect(std::string_view name, int index) {
    const Rect& r = control(name, index).rect;
    return QRect(static_cast<int>(std::lround(r.left)), static_cast<int>(std::lround(r.top)),
                 static_cast<int>(r.width), static_cast<int>(r.height));
}

QRect coveredRect(std::string_view name) {
    const Rect& r = control(name).rect;
    const int left = static_cast<int>(std::floor(r.left)), top = static_cast<int>(std::floor(r.top));
    const int right = static_cast<int>(std::ceil(r.left + r.width));
    const int bottom = static_cast<int>(std::ceil(r.top + r.height));
    return QRect(left, top, right - left, bottom - top);
}

namespace {

// A figure box: the label's pixels with room around them.
QRect boxAround(std::string_view label) { return coveredRect(label).adjusted(-2, -1, 2, 1); }

// Buttons that have a greyed picture are painted over the union of the
// click area and the greyed picture, so that both lie on the button.
PaintedButton withGreyed(std::string_view click, std::string_view greyed, std::string_view text) {
    // The union makes the painted button cover both the click area and the greyed picture, even
    // when they differ in size or offset.
    return {click, greyed, text, coveredRect(click).united(drawnRect(greyed))};
}

// The 取消 button mirrors 自动加工: the same size and the same margins
// around its click area.
PaintedButton likeAutoButton(std::string_view click, std::string_view text) {
    // The offset of zdjg0 from zdjg is applied to the new click area. For example, if zdjg is 4 px
    // right of zdjg0, the rect starts 4 px left of the click area. The size is zdjg0's, truncated.
    const Rect& autoClick = control("zdjg").rect;
    const Rect& autoGreyed = control("zdjg0").rect;
    const Rect& c = control(click).rect;
    const double left = c.left - (autoClick.left - autoGreyed.left);
    const double top = c.top - (autoClick.top - autoGreyed.top);
    return {click, "", text,
            QRect(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                  static_cast<int>(autoGreyed.width), static_cast<int>(autoGreyed.height))};
}

PaintedButton around(std::string_view click, std::string_view text, int dx, int dy) {
    // Grows the covered area by dx on each side horizontally and dy vertically, so (3, 2) makes it
    // 6 px wider and 4 px taller.
    return {click, "", text, coveredRect(click).adjusted(-dx, -dy, dx, dy)};
}

// A caption ends a few pixels left of its box.
Caption captionBefore(const QRect& box, std::string_view text) {
    // The caption rect starts box.left() − 100 and is 96 px wide, so its last pixel column is
    // box.left() − 5. That leaves a 4 px gap, with the text right-aligned against it.
    constexpr int kWidth = 96;
    return {text, QRect(box.left() - 4 - kWidth, box.top(), kWidth, box.height()),
            Qt::AlignRight | Qt::AlignVCenter};
}

PanelLayout frame(std::string_view picture, std::string_view title) {
    PanelLayout l;
    l.picture = picture;
    l.title = title;
    l.rect = drawnRect(picture);
    l.close = coveredRect("cx");
    // The title bar spans the panel's width and takes its height from the close area's covered
    // rect.
    l.titleBar = QRect(l.rect.left(), l.rect.top(), l.rect.width(), l.close.height());
    // The flash frames glow around the equipment area.
    l.well = drawnRect("tx", 1);
    return l;
}

// Material slots: the first holds the 万年玄石 or the punching material.
constexpr int kSlotSize = 38;
// A step of 44 with 38 px slots leaves a 6 px gap between neighbouring slots.
constexpr int kSlotStep = 44;

QRect slotAt(int i) {
    // Slots are 2 px up and left of where "wn" is drawn. For example, wn at (200, 150) puts slot 2
    // at (286, 148).
    const QRect stone = drawnRect("wn");
    return QRect(stone.left() - 2 + i * kSlotStep, stone.top() - 2, kSlotSize, kSlotSize);
}

// Each box is pushed together with its caption, so boxes and label captions stay paired in order.
void addBox(PanelLayout& l, std::string_view label, std::string_view caption) {
    const QRect box = boxAround(label);
    l.boxes.push_back({label, caption, box});
    l.captions.push_back(captionBefore(box, caption));
}

PanelLayout processing() {
    PanelLayout l = frame("jgjm", "加工炉");
    for (int i = 0; i < 5; ++i) l.slotRects.push_back(slotAt(i));
    l.captions.push_back({"所需基础材料", QRect(slotAt(0).left(), slotAt(0).top() - 18, 120, 16),
                          Qt::AlignLeft | Qt::AlignVCenter});
    // The first slot doubles as the "jgwn" figure box, with an empty caption as slots have.
    l.boxes.push_back({"jgwn", "", slotAt(0)});
    addBox(l, "jgx", "下一加工等级");
    addBox(l, "jgsx", "加工上限");
    addBox(l, "jgq", "消耗金币");
    addBox(l, "zkbl", "折扣比例");
    l.buttons.push_back(withGreyed("jgj", "jgj0", "加工"));
    l.buttons.push_back(around("chaxun", "材料查询", 3, 2));
    l.buttons.push_back(withGreyed("zdjg", "zdjg0", "自动加工"));
    l.buttons.push_back(likeAutoButton("zdqx", "取消"));
    return l;
}

PanelLayout punching() {
    PanelLayout l = frame("dkjm", "打孔炉");
    for (int i = 0; i < 3; ++i) l.slotRects.push_back(slotAt(i));
    // The boost slot holds the star and its count box.
    const QRect star = drawnRect("sx");
    const QRect count = coveredRect("sxgs");
    // The boost slot joins the star's drawn rect and the count's covered rect, then grows 3 px
    // left and up, 1 px right and 2 px down. It is the fourth slotRect and also the "sxgs" box.
    const QRect boost = star.united(count).adjusted(-3, -3, 1, 2);
    l.slotRects.push_back(boost);
    l.boxes.push_back({"sxgs", "", boost});
    l.captions.push_back({"所需基础材料", QRect(slotAt(0).left(), slotAt(0).top() - 18, 120, 16),
                          Qt::AlignLeft | Qt::AlignVCenter});
    // A left of boost.right() − 130 with width 131 makes the caption's right() equal
    // boost.right(), so the right-aligned text ends flush with the boost slot.
    l.captions.push_back({"放置提升成功率材料", QRect(boost.right() - 130, boost.top() - 18, 131, 16),
                          Qt::AlignRight | Qt::AlignVCenter});
    addBox(l, "cglxs", "成功率");
    addBox(l, "dkx", "下一打孔数");
    addBox(l, "dksx", "打孔上限");
    addBox(l, "dkq", "消耗金币");
    l.buttons.push_back(withGreyed("dkj", "dkj0", "打孔"));
    l.buttons.push_back(around("chaxun", "打孔查询", 3, 2));
    l.buttons.push_back(likeAutoButton("zdqx", "取消"));
    return l;
}

PanelLayout inlay() {
    PanelLayout l = frame("xqjm", "镶嵌炉");
    // The equipment area is narrowed to stop 8 px inside the panel's right edge.
    l.well.setWidth(l.rect.right() - 8 - l.well.left());
    for (int i = 0; i < 4; ++i) l.slotRects.push_back(slotAt(i).translated(8, 0));
    l.captions.push_back({"放置镶嵌宝石", QRect(slotAt(0).left(), slotAt(0).top() - 18, 120, 16),
                          Qt::AlignLeft | Qt::AlignVCenter});
    // The same buttons as the processing panel, but nothing lies over them:
    // this furnace only shows itself.
    const PaintedButton main = withGreyed("jgj", "jgj0", "镶嵌");
    const PaintedButton cancel = likeAutoButton("zdqx", "取消");
    // The buttons take their sizes from the processing panel's controls. The main one moves 8 px
    // right like the slots, and the cancel one is centred 120 px right of it on the same row.
    const QRect left = main.rect.translated(8, 0);
    QRect right = cancel.rect;
    right.moveCenter(QPoint(left.center().x() + 120, left.center().y()));
    // Decorations have an empty click area and no greyed picture, so they are painted and never
    // clicked.
    l.decorations.push_back({"", "", main.text, left});
    l.decorations.push_back({"", "", cancel.text, right});
    return l;
}

}  // namespace

const std::vector<PanelLayout>& panelLayouts() {
    // Built once on first use. If a builder throws, the static stays unset and the next call tries
    // the build again.
    static const std::vector<PanelLayout> all = {processing(), punching(), inlay()};
    return all;
}

// A linear search by picture name that throws out_of_range when no panel matches.
const PanelLayout& panelLayout(std::string_view picture) {
    for (const PanelLayout& l : panelLayouts()) {
        if (l.picture == picture) return l;
    }
    throw std::out_of_range("no panel " + std::string(picture));
}

}  // namespace furnace::art
