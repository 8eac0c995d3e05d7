#include "odds/goal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "odds/punch_odds.h"

namespace furnace::odds {
namespace {

// The expected cost of processing `pieces` pieces in turn to the target,
// the first from `from`, the others from +0.
double processCost(ProcessState from, int target, int pieces, const Prices& prices) {
    return meansCost(processMeans(ProcessChain(from, target, pieces)), prices);
}

// The chance that a spare piece is lost before it has the goal's holes.
double spareLoss(const SparePiece& spare, const Goal& goal, const Prices& prices) {
    const int holes = goalHoles(goal, spare.family);
    if (spare.holes >= holes) return 0.0;
    const FamilyPlan plan = familyPlan(spare.family, holes, prices);
    return 1.0 - punchOdds(spare.family, spare.holes, plan.boost, prices, holes).full;
}

}  // namespace

int goalHoles(const Goal& g, Family f) { return std::clamp(g.holes, 0, familyHoleLimit(f)); }

int targetLevel(const PieceState& s, const Goal& g) { return std::max(s.process.level, g.level); }

FamilyPlan familyPlan(Family f, int holes, const Prices& prices) {
    FamilyPlan p;
    p.boost = cheapestBoosts(f, prices, holes);
    const PlanFigures figures = planFigures(f, p.boost, prices, holes);
    p.costPerCompleted = figures.costPerCompleted;
    p.loss = figures.loss;
    return p;
}

PieceOdds::PieceOdds(const PieceState& state, const Goal& goal, const Prices& prices)
    : state_(state),
      goal_(goal),
      prices_(prices),
      holes_(goalHoles(goal, state.family)),
      target_(targetLevel(state, goal)),
      family_(familyPlan(state.family, holes_, prices)),
      choices_(planChoices(state.family, prices, holes_)) {
    if (state.holes < 0 || state.holes > familyHoleLimit(state.family)) std::abort();
    const ProcessState now = state.process;
    processing_ = processCost(now, target_, 1, prices);
    // Punching leaves the streak correction alone: a replacement punched
    // first is processed from the correction of now. One processed after
    // this piece starts from whatever correction that processing leaves.
    const double freshNow = processCost({0, now.streak}, target_, 1, prices);
    const double freshAfter = processCost(now, target_, 2, prices) - processing_;
    const double lossPrices[2] = {family_.costPerCompleted + freshNow - processing_,
                                  family_.costPerCompleted + freshAfter};
    for (const Order o : {Order::PunchFirst, Order::ProcessFirst}) {
        const double d = lossPrices[index(o)];
        plans_[index(o)] = planAgainst(boostsAgainstLoss(choices_, state.holes, d), d);
    }
}

PiecePlan PieceOdds::planAgainst(const BoostPlan& boost, double destructionCost) const {
    PiecePlan p;
    p.boost = boost;
    p.boost.resize(static_cast<std::size_t>(holes_), 0);
    p.destructionCost = destructionCost;
    if (state_.holes >= holes_) return p;
    const PunchOdds o = punchOdds(state_.family, state_.holes, p.boost, prices_, holes_);
    p.loss = 1.0 - o.full;
    p.spend = o.cost;
    return p;
}

double PieceOdds::expectedCost(Order order) const {
    // Punching first, the processing of this piece is done when it survives
    // and the difference is in the destruction's price; either way it is
    // what is left to process plus the holes' cost.
    return processing_ + plan(order).cost();
}

Order PieceOdds::cheaperOrder() const {
    return expectedCost(Order::ProcessFirst) < expectedCost(Order::PunchFirst) ? Order::ProcessFirst
                                                                               : Order::PunchFirst;
}

PiecePlan PieceOdds::cappedPlan(Order order, std::span<const SparePiece> spares, double cap) const {
    if (!(cap >= 0.0 && cap <= 1.0)) std::abort();
    double others = 1.0;
    for (const SparePiece& s : spares) others *= spareLoss(s, goal_, prices_);
    const PiecePlan& free = plan(order);
    if (free.loss * others <= cap) return free;
    // The plan that never loses this piece meets every cap.
    const double d = free.destructionCost;
    return planAgainst(*boostsAgainstLossWithin(choices_, state_.holes, d, cap / others), d);
}

PiecePlan planForPiece(const PieceState& state, const Goal& goal, const Prices& prices, Order order) {
    return PieceOdds(state, goal, prices).plan(order);
}

double gameOverChance(double loss, std::span<const SparePiece> spares, const Goal& goal,
                      const Prices& prices) {
    double chance = loss;
    for (const SparePiece& s : spares) chance *= spareLoss(s, goal, prices);
    return chance;
}

}  // namespace furnace::odds
