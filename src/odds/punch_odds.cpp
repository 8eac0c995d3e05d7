#include "odds/punch_odds.h"

#include <cstdlib>

#include "model/catalogue.h"
#include "model/punching.h"
#include "model/statistics.h"

namespace furnace::odds {

std::int64_t boostsFor(const BoostPlan& plan, int hole) {
    if (hole < 1 || static_cast<std::size_t>(hole) > plan.size()) return 0;
    return plan[static_cast<std::size_t>(hole - 1)];
}

HoleOdds holeOdds(Family f, int hole, std::int64_t boosts) {
    const auto row = holeRow(f, hole);
    const auto rate = punchRate(f, hole, boosts);
    if (!row || !rate) std::abort();
    HoleOdds o;
    o.success = *rate;
    o.destroy = failureIsSafe(boosts, *rate) ? 0.0 : (1.0 - *rate) * destructionThreshold(hole - 1) / 100.0;
    o.boosts = boosts;
    o.gold = row->gold;
    o.tier = row->tier;
    o.attemptCost = estimatedCost(static_cast<double>(kUnitsPerPunch * tierWeight(row->tier)), row->gold, 0,
                                  static_cast<double>(kBoostWeight * boosts));
    return o;
}

namespace {

// The run of one piece from `holes` holes, without replacement.
PunchOdds onePiece(Family f, int holes, const BoostPlan& plan) {
    const int limit = familyHoleLimit(f);
    PunchOdds o;
    o.destroyedAt.assign(static_cast<std::size_t>(limit), 0.0);
    double reach = 1.0;
    for (int hole = holes + 1; hole <= limit; ++hole) {
        const HoleOdds h = holeOdds(f, hole, boostsFor(plan, hole));
        // Attempts on one hole end with a success or a destruction; their
        // number is geometric.
        const double ends = h.success + h.destroy;
        const double attempts = reach / ends;
        o.attempts += attempts;
        o.boosts += attempts * static_cast<double>(h.boosts);
        o.material[static_cast<std::size_t>(h.tier)] += attempts * kUnitsPerPunch;
        o.gold += attempts * h.gold;
        o.destroyedAt[static_cast<std::size_t>(hole - 1)] = reach * h.destroy / ends;
        reach *= h.success / ends;
    }
    o.full = reach;
    double w = 0;
    for (int t = 1; t <= kTierCount; ++t)
        w += static_cast<double>(tierWeight(t)) * o.material[static_cast<std::size_t>(t)];
    o.cost = estimatedCost(w, o.gold, 0, static_cast<double>(kBoostWeight) * o.boosts);
    return o;
}

}  // namespace

PunchOdds punchOdds(Family f, int holes, const BoostPlan& plan) {
    if (holes < 0 || holes > familyHoleLimit(f)) std::abort();
    PunchOdds o = onePiece(f, holes, plan);
    const PunchOdds fresh = holes == 0 ? o : onePiece(f, 0, plan);
    // After a loss every further piece starts fresh: a renewal with
    // fresh.full as its chance of completion per piece.
    const double lost = 1.0 - o.full;
    o.piecesPerCompleted = 1.0 + lost / fresh.full;
    o.costPerCompleted = o.cost + lost * fresh.cost / fresh.full;
    return o;
}

int pieceOf(Family f) {
    for (int n = 1; n <= kPieceCount; ++n) {
        if (family(n) == f) return n;
    }
    std::abort();
}

}  // namespace furnace::odds
