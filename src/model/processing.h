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
