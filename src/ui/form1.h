#pragma once

#include "model/roll.h"
#include "model/state.h"
#include "ui/host.h"
#include "ui/window.h"

namespace furnace {

// The one window object: the simulation state, the controls, the roll and
// the desktop services. Every handler of the game acts on it.
struct Form1 {
    Form1(RandomSource& roll, Host& desktop) : rng(roll), host(desktop) {}

    SimState s;
    Window w;
    RandomSource& rng;
    Host& host;
};

}  // namespace furnace
