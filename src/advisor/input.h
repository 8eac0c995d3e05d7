#pragma once

#include <array>
#include <cstdint>

#include "model/catalogue.h"

namespace furnace::advisor {

// The furnace panel that is open.
enum class Panel { None, Processing, Punching, Inlay };

// How the current piece's processing went, for the luck line: where it
// stood at its first processing attempt, the best level it has reached
// since, and what it took to reach that level the first time.
struct LuckRecord {
    bool processed = false;          // at least one processing attempt on this piece
    int startLevel = 0;              // jgdj before its first attempt
    int startStreak = 0;             // jgxz used by that attempt
    int bestLevel = 0;               // highest jgdj since
    std::int64_t attempts = 0;       // attempts until it first stood at bestLevel
    std::int64_t gold = 0;           // gold those attempts cost
    std::int64_t attemptsSoFar = 0;  // every attempt on the piece
    std::int64_t goldSoFar = 0;

    friend bool operator==(const LuckRecord&, const LuckRecord&) = default;
};

// Keeps a piece's record up to date: call it after every processing attempt
// on the piece with the level before and after, the streak correction the
// attempt used (jgxz before it) and the attempt's gold.
void noteAttempt(LuckRecord& r, int levelBefore, int streakBefore, int levelAfter, int gold);

// The totals the consumption summary reads.
struct SessionTotals {
    double gold = 0;                                   // jbzs
    double stones = 0;                                 // wnzs
    std::int64_t boosts = 0;                           // sxzs
    std::array<std::int64_t, kTierCount> materials{};  // clsl(1..7): tier t at t - 1

    friend bool operator==(const SessionTotals&, const SessionTotals&) = default;
};

// Everything the advisor reads, as plain values: the game's state for the
// current piece, what the window shows, and the auto-run's progress.
struct AdvisorInput {
    int profession = 0;       // dqzy, 0 before one is chosen
    int piece = 0;            // dqzb, 0 = none (also after a loss)
    int level = 0;            // jgdj(dqzb)
    int processingGrade = 0;  // jgyc(dqzb)
    int holes = 0;            // kongshu(dqzb)
    int punchingGrade = 0;    // dkyc(dqzb)
    int streak = 0;           // jgxz
    Panel panel = Panel::None;
    std::int64_t boosts = 0;  // boost items placed now (sxgs)

    bool autoRunning = false;
    int autoTarget = 0;             // zdmb: 10 or 15
    std::int64_t autoAttempts = 0;  // attempts made in this run
    int autoIntervalMs = 1500;      // the auto timer's interval; 0 when a run goes to its end at once

    LuckRecord luck;  // of the current piece
    SessionTotals totals;

    friend bool operator==(const AdvisorInput&, const AdvisorInput&) = default;
};

}  // namespace furnace::advisor
