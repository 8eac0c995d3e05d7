#pragma once

#include "ui/form1.h"

namespace furnace {

// The furnaces: each opens its panel; an already chosen piece is chosen
// again so that the new panel shows its figures.
void jgl_Click(Form1& f);
void dkl_Click(Form1& f);
void xql_Click(Form1& f);
// Chooses piece `index` from the list.
void xzb_Click(Form1& f, int index);
// The panel's close button: ends the game and offers the professions again.
void cx_Click(Form1& f);

}  // namespace furnace
