#pragma once

#include "model/roll.h"
#include "model/state.h"

namespace furnace {

inline constexpr int kProcessingCap = 15;
inline constexpr int kHiddenGradeFrom = 10;  // levels that take the hidden roll
inline constexpr int kMaxProcessingGrade = 5;

// Success rate in percent of an attempt that starts at level L.
int jgcgl(int L);
// Replaces L by the level after a failure.
void jgshibai(int& L);

int jgGold(int L);    // gold cost of an attempt from L
int jgStones(int L);  // 万年玄石 cost of an attempt from L
int jgNext(int L);    // the next-level figure

// The streak correction after an outcome.
int nextStreak(int jgxz, bool success);

// The streak corrections a player can have: 0 at the start, then runs of
// nextStreak, -5, -8, ... after successes and 5, 8, ... after failures, each
// run ending where no attempt can go its way again. Successes stop at -101:
// from -98 only a fresh piece (100 %) still succeeds, and a new game brings
// fresh pieces and keeps the correction. Failures stop at 68: a failure needs
// a piece whose rate plus the correction is under 100 and throws it down to a
// level of a higher rate; a piece at +10 fails up to 50, but past that each
// failure takes a piece of its own (one from +15 fails once more at +12), and
// a game has at most five pieces.
inline constexpr int kLeastStreak = -101;
inline constexpr int kMostStreak = 68;
bool reachableStreak(int jgxz);

struct ProcessResult {
    bool success;
    int levelBefore;
    int levelAfter;
    int gold;
    int stones;
};

// One processing attempt on the current piece: pay, roll against the rate
// plus the streak correction, move the level, the hidden grade and the streak.
ProcessResult processAttempt(SimState& s, RandomSource& rng);

}  // namespace furnace
