#include "odds/plan.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "model/punching.h"

namespace furnace::odds {
namespace {

// Beyond this the rate of every hole is stored as 0.9999 and more items change nothing.
constexpr std::int64_t kSearchLimit = 1'000'000;

// The stored rate with boost items tops out at 0.9999; the next below is 0.9989.
bool rateAtTop(double rate) { return rate > 0.9995; }

struct Point {
    double cost;      // expected cost per completed piece over the holes so far
    double survival;  // chance that the piece survives them
    std::int64_t boosts;
    std::size_t parent;
};

HoleChoice choiceOf(Family f, int hole, std::int64_t b, const Prices& prices) {
    const HoleOdds h = holeOdds(f, hole, b, prices);
    const double ends = h.success + h.destroy;
    return {b, h.attemptCost / ends, h.destroy / ends, h.success / ends};
}

int holesTo(Family f, int to) { return std::min(to, familyHoleLimit(f)); }

std::vector<Alternative> alternativesOf(Family f, const BoostPlan& plan, const Prices& prices) {
    std::vector<Alternative> out;
    for (int hole = 1; hole <= familyHoleLimit(f); ++hole) {
        const std::int64_t chosen = boostsFor(plan, hole);
        for (std::int64_t delta = -2; delta <= 2; ++delta) {
            const std::int64_t b = chosen + delta;
            if (delta == 0 || b < 0) continue;
            BoostPlan other = plan;
            other[static_cast<std::size_t>(hole - 1)] = b;
            out.push_back({hole, b, planFigures(f, other, prices)});
        }
    }
    return out;
}

Plan describe(Family f, BoostPlan boost, const Prices& prices) {
    Plan p;
    p.figures = planFigures(f, boost, prices);
    p.alternatives = alternativesOf(f, boost, prices);
    p.boost = std::move(boost);
    return p;
}

// bestPlanWithin over given counts per hole.
std::optional<BoostPlan> bestAmong(const PlanChoices& choices, double lossCap) {
    // With replacement, the cost per completed piece over holes 1..k is
    // C_k = (C_(k-1) + c_k / e_k) / s_k, where c_k / e_k is the expected
    // cost of hole k's attempts and s_k its chance of success. C_k grows
    // with C_(k-1) and survival multiplies, so a plan beaten in both by
    // another over the first holes stays beaten over all of them.
    std::vector<std::vector<Point>> layers;
    layers.push_back({{0.0, 1.0, 0, 0}});
    for (const std::vector<HoleChoice>& hole : choices) {
        const auto& prev = layers.back();
        std::vector<Point> next;
        for (const HoleChoice& x : hole) {
            for (std::size_t i = 0; i < prev.size(); ++i) {
                next.push_back(
                    {(prev[i].cost + x.spend) / x.success, prev[i].survival * x.success, x.boosts, i});
            }
        }
        std::sort(next.begin(), next.end(), [](const Point& a, const Point& b) {
            return a.survival != b.survival ? a.survival > b.survival : a.cost < b.cost;
        });
        std::vector<Point> front;
        double best = std::numeric_limits<double>::infinity();
        for (const Point& p : next) {
            if (1.0 - p.survival > lossCap) break;  // later points survive less still
            if (p.cost < best) {
                front.push_back(p);
                best = p.cost;
            }
        }
        if (front.empty()) return std::nullopt;
        layers.push_back(std::move(front));
    }
    const auto& last = layers.back();
    std::size_t at = 0;
    for (std::size_t i = 1; i < last.size(); ++i) {
        if (last[i].cost < last[at].cost) at = i;
    }
    BoostPlan plan(choices.size());
    for (std::size_t hole = choices.size(); hole >= 1; --hole) {
        const Point& p = layers[hole][at];
        plan[hole - 1] = p.boosts;
        at = p.parent;
    }
    return plan;
}

}  // namespace

std::int64_t safeBoosts(Family f, int hole) {
    for (std::int64_t b = 1; b <= kSearchLimit; ++b) {
        const auto rate = punchRate(f, hole, b);
        if (!rate) std::abort();
        if (failureIsSafe(b, *rate)) return b;
    }
    std::abort();
}

std::vector<HoleChoice> holeChoices(Family f, int hole, const Prices& prices) {
    if (prices.boost < 0) std::abort();
    const std::int64_t safe = safeBoosts(f, hole);
    std::vector<HoleChoice> out;
    for (std::int64_t b = 0; b < safe; ++b) out.push_back(choiceOf(f, hole, b, prices));
    // A safe count finishes the hole at attemptCost / rate, never below
    // attemptCost, and attemptCost grows with the count: once it reaches the
    // best finish found, no larger count can beat it. Past the top rate more
    // items only cost more.
    HoleChoice best = choiceOf(f, hole, safe, prices);
    for (std::int64_t b = safe + 1; b <= kSearchLimit; ++b) {
        const HoleOdds h = holeOdds(f, hole, b, prices);
        if (h.attemptCost >= best.spend) break;
        if (h.attemptCost / h.success < best.spend) best = {b, h.attemptCost / h.success, 0.0, 1.0};
        if (rateAtTop(h.success)) break;
    }
    out.push_back(best);
    return out;
}

PlanChoices planChoices(Family f, const Prices& prices, int to) {
    PlanChoices out;
    for (int hole = 1; hole <= holesTo(f, to); ++hole) out.push_back(holeChoices(f, hole, prices));
    return out;
}

BoostPlan boostsAgainstLoss(const PlanChoices& choices, int from, double lossPrice) {
    BoostPlan plan(choices.size(), 0);
    double after = 0;  // expected spend from the next hole on, a loss priced in
    for (std::size_t k = choices.size(); k-- > static_cast<std::size_t>(std::max(from, 0));) {
        double best = std::numeric_limits<double>::infinity();
        for (const HoleChoice& x : choices[k]) {
            const double v = x.spend + x.loss * lossPrice + x.success * after;
            if (v < best) {
                best = v;
                plan[k] = x.boosts;
            }
        }
        after = best;
    }
    return plan;
}

std::optional<BoostPlan> boostsAgainstLossWithin(const PlanChoices& choices, int from, double lossPrice,
                                                 double lossCap) {
    // From hole k on, a tail is its expected spend and its chance of
    // surviving; hole k's count c makes them spend_c + success_c * spend and
    // success_c * survival, both monotone in the tail's, so a tail beaten in
    // both (dearer and less safe) is beaten whatever comes before it.
    struct Tail {
        double spend;
        double survival;
        std::int64_t boosts;
        std::size_t next;  // index into the layer of the following hole
    };
    const auto first = static_cast<std::size_t>(std::max(from, 0));
    std::vector<std::vector<Tail>> layers(choices.size() + 1);
    layers[choices.size()] = {{0.0, 1.0, 0, 0}};
    for (std::size_t k = choices.size(); k-- > first;) {
        std::vector<Tail> next;
        for (const HoleChoice& x : choices[k]) {
            for (std::size_t i = 0; i < layers[k + 1].size(); ++i) {
                const Tail& t = layers[k + 1][i];
                next.push_back({x.spend + x.success * t.spend, x.success * t.survival, x.boosts, i});
            }
        }
        std::sort(next.begin(), next.end(), [](const Tail& a, const Tail& b) {
            return a.survival != b.survival ? a.survival > b.survival : a.spend < b.spend;
        });
        double best = std::numeric_limits<double>::infinity();
        for (const Tail& t : next) {
            if (1.0 - t.survival > lossCap) break;  // survival only falls towards the first hole
            if (t.spend < best) {
                layers[k].push_back(t);
                best = t.spend;
            }
        }
        if (layers[k].empty()) return std::nullopt;
    }
    const std::vector<Tail>& start = layers[first];
    std::size_t at = 0;
    const auto total = [&](const Tail& t) { return t.spend + (1.0 - t.survival) * lossPrice; };
    for (std::size_t i = 1; i < start.size(); ++i) {
        if (total(start[i]) < total(start[at])) at = i;
    }
    BoostPlan plan(choices.size(), 0);
    for (std::size_t k = first; k < choices.size(); ++k) {
        const Tail& t = layers[k][at];
        plan[k] = t.boosts;
        at = t.next;
    }
    return plan;
}

PlanFigures planFigures(Family f, const BoostPlan& plan, const Prices& prices, int to) {
    const PunchOdds o = punchOdds(f, 0, plan, prices, to);
    return {o.costPerCompleted, 1.0 - o.full};
}

std::optional<BoostPlan> bestPlanWithin(Family f, double lossCap, const BoostPlan& most,
                                        const Prices& prices) {
    PlanChoices choices;
    for (int hole = 1; hole <= familyHoleLimit(f); ++hole) {
        choices.emplace_back();
        for (std::int64_t b = 0; b <= boostsFor(most, hole); ++b)
            choices.back().push_back(choiceOf(f, hole, b, prices));
    }
    return bestAmong(choices, lossCap);
}

BoostPlan cheapestBoosts(Family f, const Prices& prices, int to) {
    const PlanChoices choices = planChoices(f, prices, to);
    // With a lost piece priced at c, the plan of least expected spend on one
    // piece plus c times its chance of loss follows from the last hole
    // backwards. Pricing the loss at the cost per completed piece of the
    // plan found so far and solving again lowers that cost until the plan
    // repeats (Dinkelbach's method for a ratio), and then no plan is cheaper.
    BoostPlan plan(choices.size(), 0);
    double cost = planFigures(f, plan, prices, to).costPerCompleted;
    for (;;) {
        BoostPlan next = boostsAgainstLoss(choices, 0, cost);
        const double nextCost = planFigures(f, next, prices, to).costPerCompleted;
        if (!(nextCost < cost)) return plan;
        plan = std::move(next);
        cost = nextCost;
    }
}

Plan cheapestPlan(Family f, const Prices& prices) { return describe(f, cheapestBoosts(f, prices), prices); }

Plan safestPlan(Family f, const Prices& prices) {
    BoostPlan plan;
    for (const auto& hole : planChoices(f, prices)) plan.push_back(hole.back().boosts);
    return describe(f, std::move(plan), prices);
}

// The safe plan loses nothing, so every cap admits at least that one.
Plan cappedPlan(Family f, double lossCap, const Prices& prices) {
    if (!(lossCap >= 0.0 && lossCap <= 1.0)) std::abort();
    return describe(f, *bestAmong(planChoices(f, prices), lossCap), prices);
}

}  // namespace furnace::odds
