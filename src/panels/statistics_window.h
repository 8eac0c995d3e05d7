#pragma once

#include "ui/form1.h"

namespace furnace {

// The query button: opens the consumption summary over the panel and
// switches the panel's buttons and the furnaces off.
void chaxun_Click(Form1& f);
// A click on the summary closes it and switches everything back on.
void tongji_Click(Form1& f);

}  // namespace furnace
