#pragma once

#include "ui/form1.h"

namespace furnace {

// Runs once when the window is created, before anything is shown.
void Form_Load(Form1& f);

// Binds every click and tick handler of the game to its control.
void wireHandlers(Form1& f);

}  // namespace furnace
