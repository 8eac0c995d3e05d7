/*
 * Fits the logical window into a front end's box of pixels and moves the view within it. The free
 * functions compute a whole-window fit and keep a view from showing more empty margin than needed.
 * Camera holds the box, the view, whether the player has zoomed and which panel was open when last
 * followed. setBox and follow frame an open furnace panel on a small screen unless the player
 * zoomed. pinch, pan and doubleTap change the view through settle, so clampView always applies to
 * them.
 */
#include "session/view.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "ui/control_groups.h"
#include "ui/window.h"

namespace furnace {
namespace {

// The index in kPanelFaces of the first shown face, or -1 when none is shown; Camera compares it
// with panel_ to notice a panel opening or closing.
int openPanel(const Window& w) {
    for (std::size_t i = 0; i < kPanelFaces.size(); ++i) {
        if (w.isShown(kPanelFaces[i])) return static_cast<int>(i);
    }
    return -1;
}

// The smallest rectangle covering both: {0,0,10,10} and {5,20,10,5} give {0,0,15,25}.
Rect unite(const Rect& a, const Rect& b) {
    const double left = std::min(a.left, b.left);
    const double top = std::min(a.top, b.top);
    return {left, top, std::max(a.left + a.width, b.left + b.width) - left,
            std::max(a.top + a.height, b.top + b.height) - top};
}

// The item's tooltip, from its top border to its bottom one, when shown.
std::optional<Rect> tooltipRect(const Window& w) {
    // Both borders must be shown, or there is no tooltip to frame.
    if (!w.isShown("shang") || !w.isShown("xia")) return std::nullopt;
    return unite(w.rect(w.id("shang")), w.rect(w.id("xia")));
}

}  // namespace

View fitView(Extent box, double most, Extent world) {
    // For a 400×300 world in a 1000×450 box with most 1, the ratios are 2.5 and 1.5, so the scale
    // is 1 and x is (1000−400)/2 = 300.
    const double scale = std::max(0.0, std::min({most, box.width / world.width, box.height / world.height}));
    return {scale, (box.width - world.width * scale) / 2, 0};
}

// The frame comes off the available area first, so the window and its frame fit together; most
// defaults to 1.
double gameScale(Extent available, Extent frame) {
    return fitView({available.width - frame.width, available.height - frame.height}).scale;
}

View clampView(View v, Extent box, Extent world) {
    // Along one axis, content no larger than the room sits at slack; larger content has its origin
    // kept between room−size and 0, so neither edge shows a gap.
    const auto place = [](double at, double size, double room, double slack) {
        if (size <= room) return slack;
        return std::clamp(at, room - size, 0.0);
    };
    v.x = place(v.x, world.width * v.scale, box.width, (box.width - world.width * v.scale) / 2);
    v.y = place(v.y, world.height * v.scale, box.height, 0);
    return v;
}

// Computing from at least 0.6 still lets a tiny box zoom to 1.5.
double Camera::mostScale() const { return kMostZoom * std::max(leastScale(), 0.6); }

void Camera::settle(const View& v) { view_ = clampView(v, box_); }

void Camera::setBox(Extent box, const Window& w) {
    // Taken before box_ changes, so a zoomed view stays centred on the same logical point.
    const Point middle = view_.toLogical({box_.width / 2, box_.height / 2});
    // A box not laid out yet still shows the window, if at a speck.
    box_ = {std::max(box.width, 1.0), std::max(box.height, 1.0)};
    panel_ = openPanel(w);
    if (!playerZoomed_) {
        const auto framed = framing(w);
        if (!framed) {
            view_ = whole();
            return;
        }
        const auto& [target, scale] = *framed;
        // The target's middle in the box's; its foot (the panel's buttons)
        // at the box's foot where it is taller than the box.
        View v{scale, box_.width / 2 - (target.left + target.width / 2) * scale,
               box_.height / 2 - (target.top + target.height / 2) * scale};
        if (target.height * scale > box_.height) v.y = box_.height - (target.top + target.height) * scale;
        settle(v);
        return;
    }
    // The player's zoom is kept, clamped to the new box's limits and recentred on middle.
    const double scale = std::clamp(view_.scale, leastScale(), mostScale());
    settle({scale, box_.width / 2 - middle.x * scale, box_.height / 2 - middle.y * scale});
}

void Camera::pinch(Point centre, double factor) {
    const double scale = std::clamp(view_.scale * factor, leastScale(), mostScale());
    // The logical point under centre stays under it after scaling.
    const Point held = view_.toLogical(centre);
    settle({scale, centre.x - held.x * scale, centre.y - held.y * scale});
    // Any view other than the whole-window fit counts as zoomed, so pinching back to it clears the
    // flag.
    playerZoomed_ = view_ != whole();
}

void Camera::pan(double dx, double dy) {
    settle({view_.scale, view_.x + dx, view_.y + dy});
    playerZoomed_ = view_ != whole();
}

void Camera::doubleTap(Point at) {
    // Views within one percent of the fit count as unzoomed.
    if (view_.scale > leastScale() * 1.01) {
        showWhole();
        return;
    }
    // The factor divides by the current scale because pinch multiplies by it.
    pinch(at, std::min(mostScale(), std::max(kReadable, 2 * leastScale())) / view_.scale);
}

void Camera::showWhole() {
    view_ = whole();
    playerZoomed_ = false;
}

std::optional<std::pair<Rect, double>> Camera::framing(const Window& w) const {
    const int panel = openPanel(w);
    // No framing when no panel is open or the whole window already reads at kFrameBelow.
    if (panel < 0 || leastScale() >= kFrameBelow) return std::nullopt;
    const Rect face = w.rect(w.id(kPanelFaces[static_cast<std::size_t>(panel)]));
    // Where the whole panel does not fit at a readable size: its rows from
    // 所需基础材料 (above the first material's slot) down to its buttons.
    const double rowsTop = w.rect(w.id("wn")).top - 20;
    const Rect rows{face.left, rowsTop, face.width, face.top + face.height - rowsTop};
    std::vector<Rect> wanted;
    if (const auto tip = tooltipRect(w)) wanted.push_back(unite(face, *tip));
    wanted.push_back(face);
    // The face with its tooltip is tried first, then the face alone; the first whose fitting scale
    // reaches kReadable wins.
    for (const Rect& r : wanted) {
        const double scale = std::min({box_.width / r.width, box_.height / r.height, mostScale()});
        if (scale >= kReadable) return std::pair{r, scale};
    }
    // The rows are framed at kReadable or more even when they then overflow the box; setBox pins
    // their foot to the box's foot.
    return std::pair{
        rows,
        std::max(kReadable, std::min({box_.width / rows.width, box_.height / rows.height, mostScale()}))};
}

bool Camera::follow(const Window& w) {
    const int panel = openPanel(w);
    if (panel == panel_) return false;
    const View before = view_;
    // Reruns setBox on the same box to reframe, or to keep the player's zoom.
    setBox(box_, w);
    return view_ != before;
}

}  // namespace furnace
