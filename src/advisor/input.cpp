/*
 * Folds one processing attempt into the luck record of the current piece.
 */
#include "advisor/input.h"

namespace furnace::advisor {

void noteAttempt(LuckRecord& r, int levelBefore, int streakBefore, int levelAfter, int gold) {
    // An unprocessed record is cleared and seeded from the state before this first attempt, so the
    // best level starts at the starting level.
    if (!r.processed) {
        r = {};
        r.processed = true;
        r.startLevel = levelBefore;
        r.startStreak = streakBefore;
        r.bestLevel = levelBefore;
    }
    r.attemptsSoFar += 1;
    r.goldSoFar += gold;
    // Attempts and gold are copied only when a new best level is reached, so they keep what
    // reaching that best cost; a best reached on the third attempt keeps 3.
    if (levelAfter > r.bestLevel) {
        r.bestLevel = levelAfter;
        r.attempts = r.attemptsSoFar;
        r.gold = r.goldSoFar;
    }
}

}  // namespace furnace::advisor
