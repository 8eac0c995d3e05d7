#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/catalogue.h"
#include "odds/prices.h"

namespace furnace::odds {

// Boost items per attempt for each hole: entry 0 for hole 1, and so on.
// Holes without an entry get none.
using BoostPlan = std::vector<std::int64_t>;

std::int64_t boostsFor(const BoostPlan& plan, int hole);

// The figures of one hole's attempts, as the model rates them, priced.
struct HoleOdds {
    double success = 0;  // per attempt
    double destroy = 0;  // per attempt: a failure that destroys
    std::int64_t boosts = 0;
    int gold = 0;
    int tier = 0;
    double attemptCost = 0;  // estimated cost of one attempt
};
HoleOdds holeOdds(Family f, int hole, std::int64_t boosts, const Prices& prices = {});

// One piece punched from `holes` holes until it has `to` holes (at most the
// family's limit) or is destroyed. Costs are the summary's estimate at the
// given prices, in thousands of gold.
struct PunchOdds {
    double full = 0;                  // P(reaching `to` holes)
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

PunchOdds punchOdds(Family f, int holes, const BoostPlan& plan, const Prices& prices = {},
                    int to = kMostHoles);

// A piece number of the family, for driving the model's attempts.
int pieceOf(Family f);

}  // namespace furnace::odds
