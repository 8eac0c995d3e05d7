#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/catalogue.h"

namespace furnace::odds {

// Boost items per attempt for each hole: entry 0 for hole 1, and so on.
// Holes without an entry get none.
using BoostPlan = std::vector<std::int64_t>;

std::int64_t boostsFor(const BoostPlan& plan, int hole);

// The figures of one hole's attempts, as the model rates and prices them.
struct HoleOdds {
    double success = 0;  // per attempt
    double destroy = 0;  // per attempt: a failure that destroys
    std::int64_t boosts = 0;
    int gold = 0;
    int tier = 0;
    double attemptCost = 0;  // estimated cost of one attempt
};
HoleOdds holeOdds(Family f, int hole, std::int64_t boosts);

// One piece punched from `holes` holes until it is full or destroyed.
struct PunchOdds {
    double full = 0;                  // P(reaching the hole limit)
    std::vector<double> destroyedAt;  // entry k: P(destroyed while punching hole k + 1)
    double attempts = 0;
    double boosts = 0;
    std::array<double, kTierCount + 1> material{};  // units per tier 1..7
    double gold = 0;
    double cost = 0;  // the summary's estimated cost of the expected totals
    // A destroyed piece is replaced by a fresh one of the same kind at no
    // cost until one piece is complete.
    double piecesPerCompleted = 0;
    double costPerCompleted = 0;
};

PunchOdds punchOdds(Family f, int holes, const BoostPlan& plan);

// A piece number of the family, for driving the model's attempts.
int pieceOf(Family f);

}  // namespace furnace::odds
