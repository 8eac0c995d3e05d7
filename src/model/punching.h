#pragma once

#include <cstdint>
#include <optional>

#include "model/catalogue.h"
#include "model/roll.h"
#include "model/state.h"

namespace furnace {

// The stored rate of hole `hole` of family f with b boost items:
// 1 - K / (b + D) rounded half up to three places, then less 0.0001 when
// boost items are used. Nothing beyond the family's hole limit.
std::optional<double> punchRate(Family f, int hole, std::int64_t b);

// The rules' half of the panel's `dkcgl`: recomputes `cgl` for hole n of
// piece x; beyond the piece's limit it changes nothing and says so by
// returning false.
bool recomputeCgl(SimState& s, int x, int n, std::int64_t b);

// A failure is safe from destruction only with boost items and a rate of
// at least 0.8.
bool failureIsSafe(std::int64_t b, double cgl);
// A failure with h holes destroys the piece on a percent roll below this.
int destructionThreshold(int h);

// What the punching panel shows for the next attempt and the attempt reads
// back: the boost count, the gold cost and the material tier.
struct PunchInputs {
    std::int64_t boosts;
    int gold;
    int tier;
};

// The figures of the next hole of piece x, or nothing when x is full.
std::optional<PunchInputs> nextHoleInputs(const SimState& s, int x, std::int64_t boosts);

enum class PunchOutcome { Success, Failure, Destroyed };

struct PunchResult {
    PunchOutcome outcome;
    int holesBefore;
    int holesAfter;
};

// One punching attempt on the current piece: consume, roll against `cgl`,
// and on success add a hole, roll the hidden attribute and prepare the rate
// of the following hole; on failure run the destruction test. Carrying out
// a destruction is the caller's business.
PunchResult punchAttempt(SimState& s, RandomSource& rng, const PunchInputs& in);

}  // namespace furnace
