#pragma once

#include <functional>

namespace furnace {

class MainWindow;

// The whole program: checks the fonts and pictures, opens the window
// centred and runs the event loop. `shown` runs once the window is shown.
int runSimulator(int argc, char** argv, const std::function<void(MainWindow&)>& shown = {});

}  // namespace furnace
