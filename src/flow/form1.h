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

// Runs once when the window is created.
void Form_Load(Form1& f);

// Binds every click and tick handler of the game to its control.
void wireHandlers(Form1& f);

}  // namespace furnace
