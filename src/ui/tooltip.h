#pragma once

#include "model/state.h"
#include "ui/window.h"

namespace furnace {

// The name colour of a piece by its holes.
Rgb nameColour(int holes);

// Recomposes the item tooltip of piece n from its level, holes and two
// hidden grades: strips stacked from top 8 without gaps, labels laid over them.
void pingtu(Window& w, const SimState& s, int n, int level, int holes, int jgGrade, int dkGrade);

// The name label's text and colour for the current piece.
void mingzi(Window& w, const SimState& s);
void yanse(Window& w, const SimState& s);

}  // namespace furnace
