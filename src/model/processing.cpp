/*
 * Holds the processing rules: per-level rate, cost and failure tables, and one attempt that pays,
 * rolls against the rate plus a streak correction, then moves the level, the hidden grade and the
 * streak. Every level lookup aborts outside 0..15.
 */
#include "model/processing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "model/catalogue.h"
#include "model/hidden.h"

namespace furnace {
namespace {

// This is the level after a failure from each level 0..15; failing from 9 lands at 5, and from 15
// at 12.
constexpr std::array<int, 16> kAfterFailure = {0, 1, 2, 3, 3, 3, 4, 4, 5, 5, 10, 10, 10, 10, 10, 12};
constexpr std::array<int, 16> kStones = {0, 0, 0, 3, 4, 5, 6, 7, 8, 10, 10, 12, 12, 12, 12, 12};

std::size_t levelIndex(int L) {
    if (L < 0 || L > kProcessingCap) std::abort();
    return static_cast<std::size_t>(L);
}

}  // namespace

int jgcgl(int L) {
    levelIndex(L);
    // For example, L = 7 gives 100 - 35 - 10 = 55, and L = 15 gives 25.
    int r = 100 - 5 * L;
    if (L == 6 || L == 7) r -= 10;
    if (L == 8 || L == 9) r -= 15;
    return r;
}

void jgshibai(int& L) { L = kAfterFailure[levelIndex(L)]; }

int jgGold(int L) { return 10 * static_cast<int>(levelIndex(L)) + 40; }

int jgStones(int L) { return kStones[levelIndex(L)]; }

int jgNext(int L) { return std::min(static_cast<int>(levelIndex(L)) + 1, kProcessingCap); }

int nextStreak(int jgxz, bool success) {
    // Successes push the correction down and failures push it up. From 0, a success gives -5 and a
    // second one -8, while a failure after successes restarts at +5.
    if (success) return jgxz >= 0 ? -5 : jgxz - 3;
    return jgxz <= 0 ? 5 : jgxz + 3;
}

bool reachableStreak(int jgxz) {
    if (jgxz == 0) return true;
    const bool success = jgxz < 0;
    // Walks the run from -5 or +5 in steps of 3 until it leaves the bounds; -101 is -5 - 3 * 32,
    // so it is reached.
    for (int s = nextStreak(0, success); kLeastStreak <= s && s <= kMostStreak; s = nextStreak(s, success)) {
        if (s == jgxz) return true;
    }
    return false;
}

ProcessResult processAttempt(SimState& s, RandomSource& rng) {
    const int n = s.dqzb;
    int& level = s.jgdj(n);
    int& grade = s.jgyc(n);
    const int before = level;

    const int gold = jgGold(before);
    const int stones = jgStones(before);
    s.jbzs += gold;
    s.wnzs += stones;

    const int threshold = jgcgl(before) + s.jgxz;
    // A roll equal to the threshold succeeds. The costs are charged above, before the roll,
    // whatever the outcome.
    const bool success = rollPercent(rng) <= static_cast<float>(threshold);

    if (success) {
        level = jgNext(before);
        if (level >= kHiddenGradeFrom) jgchuyin(grade, rng);
        grade = std::min(grade, kMaxProcessingGrade);
    } else {
        jgshibai(level);
        if (level >= kHiddenGradeFrom) {
            grade = 0;
            jgchuyin(grade, rng);
        }
    }
    s.jgxz = nextStreak(s.jgxz, success);
    return {success, before, level, gold, stones};
}

}  // namespace furnace
