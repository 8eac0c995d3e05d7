#pragma once

#include "ui/form1.h"

namespace furnace {

inline constexpr std::string_view kGameOverText = "恭喜！装备全爆完啦...重新来过吧！";
inline constexpr std::string_view kGameOverTitle = "GAME OVER";

// The current piece is destroyed: it leaves the tooltip, the list and the
// punching panel; the profession's last loss ends the game.
void baozb(Form1& f);
// The game-over box, then the window closes and the program ends.
void over_x(Form1& f);
// Stacks the visible list entries from top 80, 40 apart, in number order.
void zbpt(Form1& f);

}  // namespace furnace
