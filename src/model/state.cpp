#include "model/state.h"

namespace furnace {

void formLoad(SimState& s) { s.kongshu(21) = 1; }

void resetGame(SimState& s) {
    s.kongshu.fill(0);
    s.jgdj.fill(0);
    s.dkyc.fill(0);
    s.jgyc.fill(0);
    s.wnzs = 0;
    s.dqzb = 0;
    s.xxts = 0;
    s.sxzs = 0;
    s.clsl.fill(0);
    s.jbzs = 0;
    s.bzsl = 0;
    s.dqzy = 0;
}

}  // namespace furnace
