#pragma once

#include <string>
#include <vector>

#include "ui/window.h"

namespace furnace {

// What the player can see of the window, one line per shown control in
// table order (name, position, and for labels the caption and colour),
// then the timers that run and whether the window is closed. The desktop
// and the browser print these after every step of a shared scenario, so
// that the two front ends can be compared line by line.
std::vector<std::string> stateLines(const Window& w);

}  // namespace furnace
