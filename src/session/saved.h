#pragma once

#include <string>

#include "advisor/input.h"
#include "ui/form1.h"

namespace furnace {

// A game, the advisor's settings but its prices (which a front end keeps
// apart: they outlive a game) and its visibility as the bytes of a saved
// session (Session::save, Session::restore).
std::string saveGame(const Form1& f, bool advisorShown, const advisor::AdvisorSettings& settings = {});

}  // namespace furnace
