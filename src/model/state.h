#pragma once

#include <cstdint>

#include "model/catalogue.h"
#include "model/indexed.h"

namespace furnace {

template <class T>
using PerPiece = Indexed<T, 1, kPieceCount>;
template <class T>
using PerTier = Indexed<T, 1, kTierCount>;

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

    double wnzs = 0;               // 万年玄石 spent
    double jbzs = 0;               // gold spent
    std::int64_t sxzs = 0;         // boost items used
    PerTier<std::int64_t> clsl{};  // material units used, per tier

    int bzsl = 0;  // pieces lost in this game

    double cgl = 0;  // success probability of the next punch
    int jgxz = 0;    // processing streak correction, shared by all pieces

    friend bool operator==(const SimState&, const SimState&) = default;
};

// The state a session starts from: the shield of the first game comes with
// one hole.
void newSession(SimState& s);

// The model's share of the reset: clears the pieces, the totals, the losses
// and the choices; keeps the streak correction and the punching rate.
void resetGame(SimState& s);

// One piece as the tooltip shows it: its number, level, holes and two hidden
// grades.
struct PieceView {
    int n = 0;
    int level = 0;
    int holes = 0;
    int jgGrade = 0;
    int dkGrade = 0;
};
PieceView pieceView(const SimState& s, int n);
// The chosen piece; the caller has chosen one.
inline PieceView currentPiece(const SimState& s) { return pieceView(s, s.dqzb); }

}  // namespace furnace
