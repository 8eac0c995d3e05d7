#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/catalogue.h"
#include "odds/punch_odds.h"

namespace furnace::odds {

// The fewest boost items that make a failure on this hole safe from destruction.
std::int64_t safeBoosts(Family f, int hole);

// What a plan gives a fresh piece: its cost per completed piece (losses
// replaced) and the chance of losing at least one piece on the way.
struct PlanFigures {
    double costPerCompleted = 0;
    double loss = 0;
};
PlanFigures planFigures(Family f, const BoostPlan& plan);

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
std::optional<BoostPlan> bestPlanWithin(Family f, double lossCap, const BoostPlan& most);

// Past the safe count an extra item costs more than the attempts it saves
// and cannot lower the loss, so the searches below stop there.

// The counts of the plan of least cost per completed piece. A lost piece is
// replaced by a fresh one, so the best count on a hole depends only on the
// hole: for a piece that already has some holes, the entries of the rest
// are its cheapest plan too.
BoostPlan cheapestBoosts(Family f);
Plan cheapestPlan(Family f);
Plan safestPlan(Family f);
Plan cappedPlan(Family f, double lossCap);

}  // namespace furnace::odds
