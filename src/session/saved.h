#pragma once

#include <string>

#include "ui/form1.h"

namespace furnace {

// A game and the advisor's visibility as the bytes of a saved session
// (Session::save, Session::restore).
std::string saveGame(const Form1& f, bool advisorShown);

}  // namespace furnace
