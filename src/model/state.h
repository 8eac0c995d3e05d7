#pragma once

#include <cstdint>

#include "model/indexed.h"

namespace furnace {

template <class T>
using PerPiece = Indexed<T, 1, 21>;
template <class T>
using PerTier = Indexed<T, 1, 7>;

// The whole simulation, as plain data. Levels, holes, grades and the small
// counters stay within a few dozen by the rules; the consumption counters
// only grow with use and are 64-bit so that a long session never wraps.
struct SimState {
    int dqzb = 0;  // current piece, 0 = none
    int dqzy = 0;  // current profession, 0 = none

    PerPiece<int> jgdj{};     // processing level 0..15
    PerPiece<int> jgyc{};     // processing hidden grade 0..5
    PerPiece<int> kongshu{};  // holes
    PerPiece<int> dkyc{};     // punching hidden grade 0..2

    int xxts = 0;  // messages in the log since it was emptied

    double wnzs = 0;               // 万年玄石 spent
    double jbzs = 0;               // gold spent
    std::int64_t sxzs = 0;         // boost items used
    PerTier<std::int64_t> clsl{};  // material units used, per tier

    int bzsl = 0;  // pieces lost in this game
    int bzbz = 0;  // 1 from a loss until the next piece is chosen

    double cgl = 0;  // success probability of the next punch
    int jgxz = 0;    // processing streak correction, shared by all pieces
    int gx1z = 0;    // punching flash frame
    int gx2z = 0;    // processing flash frame
    int zdmb = 0;    // auto-processing target level

    friend bool operator==(const SimState&, const SimState&) = default;
};

// What the window does once when it is created: the shield of the first game
// comes with one hole.
void formLoad(SimState& s);

// The model's share of the reset: clears the pieces, the totals, the log
// count, the losses and the choices; keeps the streak correction, the
// destroyed flag, the punching rate, the flash frames and the auto target.
void resetGame(SimState& s);

}  // namespace furnace
