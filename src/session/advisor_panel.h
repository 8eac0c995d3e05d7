#pragma once

#include "advisor/content.h"
#include "session/draw.h"

namespace furnace {

// The advisor's panel, laid out once for every front end.
struct AdvisorPanel {
    DrawList ops;
    double contentHeight = 0;  // what the content needs, unscrolled, margins included
    double height = 0;         // what it was laid out at
    double scroll = 0;         // how far its content is moved up
    double headerHeight = 0;   // the top that stays put as the content scrolls
};

// The panel's fixed width, in logical pixels.
inline constexpr double kAdvisorWidth = 330;

// Scrolling the panel: a notch of a wheel moves the content this far; a
// finger moves it as far as it moves, once it has moved this far from
// where it touched (in the screen's pixels), which tells a drag from a tap.
inline constexpr double kWheelNotch = 48;
inline constexpr double kDragStart = 8;

// How the panel takes the height the front end has room for.
enum class AdvisorFit {
    GameHeight,     // as tall as the game, or as the room allows: a window of its own
    ContentHeight,  // as its content, at least the game's height, at most the room: beside the game on a page
    WholeRoom,      // the whole room: a sheet at the foot of a page
};
double advisorHeight(double room, double contentHeight, AdvisorFit fit);
// A scroll kept between no scroll and the content's foot at the panel's foot.
double clampScroll(double scroll, double contentHeight, double height);

// The panel for `content` at `height`, its content moved up by `scroll`: a
// dark face with a warm rim, the speed of auto runs at the top, then the rows
// by their style.
AdvisorPanel layoutAdvisor(const advisor::AdvisorContent& content, AutoSpeed speed, double height,
                           double scroll, TextMeasure& measure);

}  // namespace furnace
