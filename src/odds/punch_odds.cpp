/*
 * Works out, for each hole, the chance an attempt succeeds or destroys the piece and what it
 * costs, then chains these holes into expected totals for punching one piece up to a hole count.
 * onePiece walks the holes in order, carrying the chance of still being alive, and punchOdds runs
 * it once from the current holes and once from zero to price the fresh pieces that replace
 * destroyed ones. Input out of range aborts.
 */
#include "odds/punch_odds.h"

#include <algorithm>
#include <cstdlib>

#include "model/catalogue.h"
#include "model/punching.h"

namespace furnace::odds {

std::int64_t boostsFor(const BoostPlan& plan, int hole) {
    // Holes outside 1..plan.size() get no boosts: with plan {2, 3}, hole 3 gets 0.
    if (hole < 1 || static_cast<std::size_t>(hole) > plan.size()) return 0;
    return plan[static_cast<std::size_t>(hole - 1)];
}

HoleOdds holeOdds(Family f, int hole, std::int64_t boosts, const Prices& prices) {
    const auto row = holeRow(f, hole);
    const auto rate = punchRate(f, hole, boosts);
    if (!row || !rate) std::abort();
    HoleOdds o;
    o.success = *rate;
    // The failure chance times the hole's destruction threshold in percent, or zero when
    // failureIsSafe holds: rate 0.4 and threshold 50 give 0.6 * 0.5 = 0.3.
    o.destroy = failureIsSafe(boosts, *rate) ? 0.0 : (1.0 - *rate) * destructionThreshold(hole - 1) / 100.0;
    o.boosts = boosts;
    o.gold = row->gold;
    o.tier = row->tier;
    std::array<double, kTierCount + 1> material{};
    // One attempt uses kUnitsPerPunch units of the row's tier and nothing of any other tier.
    material[static_cast<std::size_t>(row->tier)] = kUnitsPerPunch;
    o.attemptCost = estimateAt(prices, material, row->gold, 0, static_cast<double>(boosts));
    return o;
}

namespace {

// The run of one piece from `holes` holes to `to`, without replacement.
PunchOdds onePiece(Family f, int holes, int to, const BoostPlan& plan, const Prices& prices) {
    PunchOdds o;
    o.destroyedAt.assign(static_cast<std::size_t>(familyHoleLimit(f)), 0.0);
    double reach = 1.0;
    for (int hole = holes + 1; hole <= to; ++hole) {
        const HoleOdds h = holeOdds(f, hole, boostsFor(plan, hole), prices);
        // Attempts on one hole end with a success or a destruction; their
        // number is geometric.
        const double ends = h.success + h.destroy;
        // Expected attempts, weighted by the chance of getting here: reach 0.9, success 0.4,
        // destroy 0.3 give 0.9 / 0.7 ≈ 1.29.
        const double attempts = reach / ends;
        o.attempts += attempts;
        o.boosts += attempts * static_cast<double>(h.boosts);
        o.material[static_cast<std::size_t>(h.tier)] += attempts * kUnitsPerPunch;
        o.gold += attempts * h.gold;
        o.destroyedAt[static_cast<std::size_t>(hole - 1)] = reach * h.destroy / ends;
        // Continuing the example, 0.9 * 0.3 / 0.7 ≈ 0.39 is destroyed here and reach becomes 0.9 *
        // 0.4 / 0.7 ≈ 0.51.
        reach *= h.success / ends;
    }
    o.full = reach;
    // Priced once from the expected totals rather than by adding up attemptCost for each hole.
    o.cost = estimateAt(prices, o.material, o.gold, 0, o.boosts);
    return o;
}

}  // namespace

PunchOdds punchOdds(Family f, int holes, const BoostPlan& plan, const Prices& prices, int to) {
    // `to` is clamped first, so a `to` above the limit is allowed; with holes >= to the loop is
    // empty and full stays 1.
    to = std::min(to, familyHoleLimit(f));
    if (holes < 0 || holes > familyHoleLimit(f) || to < 0) std::abort();
    PunchOdds o = onePiece(f, holes, to, plan, prices);
    // From zero holes the fresh run is the same run, so it is not worked out twice.
    const PunchOdds fresh = holes == 0 ? o : onePiece(f, 0, to, plan, prices);
    // After a loss every further piece starts fresh: a renewal with
    // fresh.full as its chance of completion per piece.
    const double lost = 1.0 - o.full;
    // With o.full 0.5 and fresh.full 0.25: pieces 1 + 0.5 / 0.25 = 3, cost o.cost + 2 *
    // fresh.cost.
    o.piecesPerCompleted = 1.0 + lost / fresh.full;
    o.costPerCompleted = o.cost + lost * fresh.cost / fresh.full;
    return o;
}

// The lowest piece number from 1 to kPieceCount in family f; aborts when there is none.
int pieceOf(Family f) {
    for (int n = 1; n <= kPieceCount; ++n) {
        if (family(n) == f) return n;
    }
    std::abort();
}

}  // namespace furnace::odds
