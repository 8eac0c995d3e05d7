#include "flow/form1.h"

namespace furnace {

void Form_Load(Form1& f) { formLoad(f.s); }

void wireHandlers(Form1& /*f*/) {}

}  // namespace furnace
