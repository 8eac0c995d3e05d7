#pragma once

#include "ui/form1.h"

namespace furnace {

// The credit text gives way to the profession choice.
void kaishi_Click(Form1& f);
// A profession starts the game: furnaces, the processing panel, its pieces.
void zhiye_Click(Form1& f, int index);

}  // namespace furnace
