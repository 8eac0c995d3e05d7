/*
 * Sets up and clears the simulation: newSession gives the shield its first hole, resetGame zeroes
 * the per-game fields, and pieceView copies one piece's fields.
 */
#include "model/state.h"

namespace furnace {

void newSession(SimState& s) { s.kongshu(kShieldPiece) = 1; }

void resetGame(SimState& s) {
    s.kongshu.fill(0);
    s.jgdj.fill(0);
    s.dkyc.fill(0);
    s.jgyc.fill(0);
    s.wnzs = 0;
    s.dqzb = 0;
    s.sxzs = 0;
    s.clsl.fill(0);
    s.jbzs = 0;
    s.bzsl = 0;
    s.dqzy = 0;
}

PieceView pieceView(const SimState& s, int n) { return {n, s.jgdj(n), s.kongshu(n), s.jgyc(n), s.dkyc(n)}; }

}  // namespace furnace
