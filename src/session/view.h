#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "ui/controls.h"

namespace furnace {

class Window;

// How a front end shows the logical window in a box of its own pixels: a
// scale (its pixels per logical pixel) and where the logical origin lands.
struct View {
    double scale = 1;
    double x = 0;
    double y = 0;

    Point toScreen(Point p) const { return {x + p.x * scale, y + p.y * scale}; }
    Point toLogical(Point s) const { return {(s.x - x) / scale, (s.y - y) / scale}; }
    Rect toScreen(const Rect& r) const {
        return {x + r.left * scale, y + r.top * scale, r.width * scale, r.height * scale};
    }
    friend bool operator==(const View&, const View&) = default;
};

struct Extent {
    double width = 0;
    double height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

inline constexpr Extent kWindowExtent{kClientWidth, kClientHeight};

// The largest scale, `most` at most, at which the whole window fits in
// `box`: centred across, at the top.
View fitView(Extent box, double most = 1, Extent world = kWindowExtent);
// The scale the desktop draws the game's window at on a screen whose
// available area is `available` (in its own logical pixels) with the window
// manager's frame adding `frame`: the largest, 1 at most, at which the whole
// frame, title bar included, is on the screen.
double gameScale(Extent available, Extent frame);
// `v` moved so that the box shows no more empty margin than the whole
// window needs: a window narrower (shorter) than the box is centred across
// (stands at the top); a larger one covers the box.
View clampView(View v, Extent box, Extent world = kWindowExtent);

// The page's camera over the window: the whole window fitted in the box,
// the player's pinches, pans and double taps, and, on a small screen, the
// furnace panel framed at a readable size while it is open. The player's
// own zoom always wins: while they are zoomed, opening or closing a panel
// leaves the view alone.
class Camera {
public:
    // Below this whole-window scale a panel's 12 px text is too small to read.
    static constexpr double kFrameBelow = 0.75;
    // The panel framed so that its 12 px text is 14 px on the screen at least.
    static constexpr double kReadable = 14.0 / 12.0;
    // How far a player may zoom, from the whole window's scale.
    static constexpr double kMostZoom = 2.5;

    // The box the front end shows the window in, in its own pixels; a new
    // box shows the whole window or the framed panel again, or keeps the
    // player's zoom in reach.
    void setBox(Extent box, const Window& w);
    Extent box() const { return box_; }
    const View& view() const { return view_; }
    View whole() const { return fitView(box_); }
    double leastScale() const { return whole().scale; }
    double mostScale() const;
    bool zoomed() const { return playerZoomed_; }

    // The player's gestures, at points of the box: a pinch by a factor
    // about a point, a drag, and a double tap where no control lies (in to
    // the region under the finger, out to the whole window).
    void pinch(Point centre, double factor);
    void pan(double dx, double dy);
    void doubleTap(Point at);
    // The button that shows the whole window.
    void showWhole();

    // After anything the window may have changed: a panel that opened is
    // framed on a small screen, and closing it shows the whole window,
    // unless the player is zoomed. True when the view moved.
    bool follow(const Window& w);
    // The logical rectangle framed while the window shows what it does, if
    // any, and the scale it is framed at.
    std::optional<std::pair<Rect, double>> framing(const Window& w) const;

private:
    void settle(const View& v);

    Extent box_ = kWindowExtent;
    View view_;
    bool playerZoomed_ = false;
    int panel_ = -1;  // the panel open when last followed, -1 for none
};

}  // namespace furnace
