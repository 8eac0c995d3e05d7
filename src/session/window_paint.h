#pragma once

#include "session/draw.h"
#include "ui/window.h"

namespace furnace {

// The window as both front ends paint it: the background, then every shown
// control bottom first. Pictures land on whole pixels; a caption breaks into
// lines at its box's width, one em apart, cut off at the box, but a number
// keeps to one line and one wider than its box grows out of it, outlined.
DrawList paintWindow(const Window& w, TextMeasure& measure);

}  // namespace furnace
