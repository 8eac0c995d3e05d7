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

struct Point {
    double cost;      // expected cost per completed piece over the holes so far
    double survival;  // chance that the piece survives them
    std::int64_t boosts;
    std::size_t parent;
};

BoostPlan safePlan(Family f) {
    BoostPlan plan;
    for (int hole = 1; hole <= familyHoleLimit(f); ++hole) plan.push_back(safeBoosts(f, hole));
    return plan;
}

std::vector<Alternative> alternativesOf(Family f, const BoostPlan& plan) {
    std::vector<Alternative> out;
    for (int hole = 1; hole <= familyHoleLimit(f); ++hole) {
        const std::int64_t chosen = boostsFor(plan, hole);
        for (std::int64_t delta = -2; delta <= 2; ++delta) {
            const std::int64_t b = chosen + delta;
            if (delta == 0 || b < 0) continue;
            BoostPlan other = plan;
            other[static_cast<std::size_t>(hole - 1)] = b;
            out.push_back({hole, b, planFigures(f, other)});
        }
    }
    return out;
}

Plan describe(Family f, BoostPlan boost) {
    Plan p;
    p.figures = planFigures(f, boost);
    p.alternatives = alternativesOf(f, boost);
    p.boost = std::move(boost);
    return p;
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

PlanFigures planFigures(Family f, const BoostPlan& plan) {
    const PunchOdds o = punchOdds(f, 0, plan);
    return {o.costPerCompleted, 1.0 - o.full};
}

std::optional<BoostPlan> bestPlanWithin(Family f, double lossCap, const BoostPlan& most) {
    const int limit = familyHoleLimit(f);
    // With replacement, the cost per completed piece over holes 1..k is
    // C_k = (C_(k-1) + c_k / e_k) / s_k, where c_k / e_k is the expected
    // cost of hole k's attempts and s_k its chance of success. C_k grows
    // with C_(k-1) and survival multiplies, so a plan beaten in both by
    // another over the first holes stays beaten over all of them.
    std::vector<std::vector<Point>> layers;
    layers.push_back({{0.0, 1.0, 0, 0}});
    for (int hole = 1; hole <= limit; ++hole) {
        const auto& prev = layers.back();
        std::vector<Point> next;
        for (std::int64_t b = 0; b <= boostsFor(most, hole); ++b) {
            const HoleOdds h = holeOdds(f, hole, b);
            const double ends = h.success + h.destroy;
            const double spend = h.attemptCost / ends;
            const double s = h.success / ends;
            for (std::size_t i = 0; i < prev.size(); ++i) {
                next.push_back({(prev[i].cost + spend) / s, prev[i].survival * s, b, i});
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
    BoostPlan plan(static_cast<std::size_t>(limit));
    for (int hole = limit; hole >= 1; --hole) {
        const Point& p = layers[static_cast<std::size_t>(hole)][at];
        plan[static_cast<std::size_t>(hole - 1)] = p.boosts;
        at = p.parent;
    }
    return plan;
}

BoostPlan cheapestBoosts(Family f) {
    const int limit = familyHoleLimit(f);
    // Per hole and count: the expected spend of the hole's attempts, the
    // chance that they end in a loss and the chance that they succeed.
    struct Choice {
        double spend, loss, success;
    };
    std::vector<std::vector<Choice>> choices;
    for (int hole = 1; hole <= limit; ++hole) {
        choices.emplace_back();
        for (std::int64_t b = 0; b <= safeBoosts(f, hole); ++b) {
            const HoleOdds h = holeOdds(f, hole, b);
            const double ends = h.success + h.destroy;
            choices.back().push_back({h.attemptCost / ends, h.destroy / ends, h.success / ends});
        }
    }
    // With a lost piece priced at c, the plan of least expected spend on one
    // piece plus c times its chance of loss follows from the last hole
    // backwards. Pricing the loss at the cost per completed piece of the
    // plan found so far and solving again lowers that cost until the plan
    // repeats (Dinkelbach's method for a ratio), and then no plan is cheaper.
    const auto bestFor = [&](double c) {
        BoostPlan plan(static_cast<std::size_t>(limit));
        double after = 0;  // expected spend from the next hole on
        for (std::size_t k = choices.size(); k-- > 0;) {
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t b = 0; b < choices[k].size(); ++b) {
                const Choice& x = choices[k][b];
                const double v = x.spend + x.loss * c + x.success * after;
                if (v < best) {
                    best = v;
                    plan[k] = static_cast<std::int64_t>(b);
                }
            }
            after = best;
        }
        return plan;
    };
    BoostPlan plan(static_cast<std::size_t>(limit), 0);
    double cost = planFigures(f, plan).costPerCompleted;
    for (;;) {
        BoostPlan next = bestFor(cost);
        const double nextCost = planFigures(f, next).costPerCompleted;
        if (!(nextCost < cost)) return plan;
        plan = std::move(next);
        cost = nextCost;
    }
}

Plan cheapestPlan(Family f) { return describe(f, cheapestBoosts(f)); }

Plan safestPlan(Family f) { return describe(f, safePlan(f)); }

// The safe plan loses nothing, so every cap admits at least that one.
Plan cappedPlan(Family f, double lossCap) {
    if (!(lossCap >= 0.0 && lossCap <= 1.0)) std::abort();
    return describe(f, *bestPlanWithin(f, lossCap, safePlan(f)));
}

}  // namespace furnace::odds
