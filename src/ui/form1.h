#pragma once

#include "model/roll.h"
#include "model/state.h"
#include "ui/host.h"
#include "ui/window.h"

namespace furnace {

// What the window and its panels remember between events. The rules never
// read it; the game's reset leaves all of it alone but the log count, which
// emptying the log clears.
struct WindowState {
    int xxts = 0;  // messages in the log since it was emptied
    int gx1z = 0;  // punching flash frame
    int gx2z = 0;  // processing flash frame
    int zdmb = 0;  // auto-processing target level
    int bzbz = 0;  // 1 from a loss until the next piece is chosen

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The one window object: the simulation state, the window's own state, the
// controls, the roll and the desktop services. Every handler of the game
// acts on it.
struct Form1 {
    Form1(RandomSource& roll, Host& desktop) : rng(roll), host(desktop) {}

    SimState s;
    WindowState ws;
    Window w;
    RandomSource& rng;
    Host& host;
};

}  // namespace furnace
