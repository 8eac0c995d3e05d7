#pragma once

#include "model/state.h"
#include "ui/window.h"

namespace furnace {

// The name colour of a piece by its holes.
Rgb nameColour(int holes);

// Recomposes the item tooltip of a piece from its level, holes and two
// hidden grades: strips stacked from top 8 without gaps, labels laid over them.
void pingtu(Window& w, const PieceView& piece);

// The name label's text and colour for the piece.
void mingzi(Window& w, const PieceView& piece);
void yanse(Window& w, const PieceView& piece);

// Hides every control of the tooltip.
void hideTooltip(Window& w);

}  // namespace furnace
