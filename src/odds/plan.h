#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/catalogue.h"
#include "odds/prices.h"
#include "odds/punch_odds.h"

namespace furnace::odds {

// The fewest boost items that make a failure on this hole safe from destruction.
std::int64_t safeBoosts(Family f, int hole);

// One count on one hole as a plan weighs it, per piece that reaches the
// hole: the expected cost of its attempts there (thousands of gold), and the
// chances that they end in the piece's loss or in the hole.
struct HoleChoice {
    std::int64_t boosts;
    double spend;
    double loss;
    double success;
};

// The counts worth weighing on a hole at these prices, fewest first: every
// count below the safe one, where each item buys off some destruction, and
// one count from the safe one up. With failures safe the piece is never
// lost whatever the count, so of those counts only the one that finishes
// the hole cheapest matters; at the built-in prices that is the safe count
// itself, at lower boost prices more items can save more than they cost.
std::vector<HoleChoice> holeChoices(Family f, int hole, const Prices& prices);

// Entry k: the choices for hole k + 1, for holes 1 .. `to` (at most the limit).
using PlanChoices = std::vector<std::vector<HoleChoice>>;
PlanChoices planChoices(Family f, const Prices& prices, int to = kMostHoles);

// The counts for holes from + 1 .. choices.size() of least expected spend on
// one piece plus `lossPrice` times its chance of being lost, found from the
// last hole backwards; holes up to `from` get 0. With `lossCap` below 1,
// the least of that sum among the plans that lose the piece with at most
// lossCap, nothing when no plan can (a Pareto front over cost and survival,
// from the last hole backwards: a tail beaten in both stays beaten).
BoostPlan boostsAgainstLoss(const PlanChoices& choices, int from, double lossPrice);
std::optional<BoostPlan> boostsAgainstLossWithin(const PlanChoices& choices, int from, double lossPrice,
                                                 double lossCap);

// What a plan gives a fresh piece punched to `to` holes: its cost per
// completed piece (losses replaced) and the chance of losing at least one
// piece on the way.
struct PlanFigures {
    double costPerCompleted = 0;
    double loss = 0;
};
PlanFigures planFigures(Family f, const BoostPlan& plan, const Prices& prices = {}, int to = kMostHoles);

// One count changed on one hole, all others as in the plan.
struct Alternative {
    int hole;
    std::int64_t boosts;
    PlanFigures figures;
};

struct Plan {
    BoostPlan boost;
    PlanFigures figures;
    std::vector<Alternative> alternatives;  // up to two counts either side, per hole
};

// The plan of least cost per completed piece among those whose chance of
// losing a piece is at most `lossCap`, trying on each hole every count from
// 0 to `most` for that hole. Exact over that range: a dynamic programme over
// the holes that keeps every plan not beaten in both cost and loss.
// Nothing when no plan in the range meets the cap.
std::optional<BoostPlan> bestPlanWithin(Family f, double lossCap, const BoostPlan& most,
                                        const Prices& prices = {});

// The counts of the plan of least cost per completed piece, for fresh pieces
// punched to `to` holes. A lost piece is replaced by a fresh one, so the best
// count on a hole depends only on the hole: for a piece that already has
// some holes and no processing, the entries of the rest are its cheapest
// plan too.
BoostPlan cheapestBoosts(Family f, const Prices& prices = {}, int to = kMostHoles);
Plan cheapestPlan(Family f, const Prices& prices = {});
// The cheapest plan that never loses a piece.
Plan safestPlan(Family f, const Prices& prices = {});
Plan cappedPlan(Family f, double lossCap, const Prices& prices = {});

}  // namespace furnace::odds
