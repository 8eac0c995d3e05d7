// Boost plans: the safe counts, the dynamic programme against an exhaustive
// search, and the risk cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "model/punching.h"
#include "odds/plan.h"

namespace furnace::odds {
namespace {

// Each safe count must be the fewest boost items whose rate makes a failure safe: the count passes
// and one fewer does not.
TEST(Plan, SafeCountsAreTheFewestThatReachPointEight) {
    struct Case {
        Family family;
        int hole;
        std::int64_t safe;
    };
    // Hole 2 of a seven-hole piece: 2 items give 0.7999, 3 give 0.8399.
    // Hole 3: 11 items give 0.8129; 10 give 0.7999.
    const Case cases[] = {{Family::SevenHole, 1, 1}, {Family::SevenHole, 2, 3},  {Family::SevenHole, 3, 11},
                          {Family::Helmet, 2, 11},   {Family::ShoeShield, 2, 8}, {Family::Helmet, 5, 106}};
    for (const Case& c : cases) {
        EXPECT_EQ(safeBoosts(c.family, c.hole), c.safe) << "hole " << c.hole;
        // punchRate returns an optional that is dereferenced here, so a count one below the safe
        // one must have a rate; for a safe count of 1 that is zero items.
        EXPECT_FALSE(failureIsSafe(c.safe - 1, *punchRate(c.family, c.hole, c.safe - 1)));
    }
    // The second entry matches the safe count 8 at hole 2 above, and a plan made only of safe
    // counts must lose nothing, exactly.
    const Plan safe = safestPlan(Family::ShoeShield);
    EXPECT_EQ(safe.boost, (BoostPlan{1, 8, 61, 106, 106}));
    EXPECT_EQ(safe.figures.loss, 0.0);
}

// Every plan within small per-hole limits, tried one by one.
std::optional<BoostPlan> exhaustive(Family f, double cap, const BoostPlan& most) {
    // Stays empty when no plan in range meets the cap, which the last case of the search test
    // compares against.
    std::optional<BoostPlan> best;
    BoostPlan plan(most.size(), 0);
    double bestCost = std::numeric_limits<double>::infinity();
    // Sets plan[i] to every value from 0 to most[i] and recurses; the limits 2, 12, 3, 3, 3 give 3
    // × 13 × 4 × 4 × 4 = 2496 plans scored.
    std::function<void(std::size_t)> walk = [&](std::size_t i) {
        if (i == most.size()) {
            const PlanFigures fig = planFigures(f, plan);
            // With a strict comparison a tie keeps the plan found first, the one with the lower
            // counts earliest; the dynamic programme has to settle ties the same way for the plans
            // to compare equal.
            if (fig.loss <= cap && fig.costPerCompleted < bestCost) {
                bestCost = fig.costPerCompleted;
                best = plan;
            }
            return;
        }
        for (plan[i] = 0; plan[i] <= most[i]; ++plan[i]) walk(i + 1);
    };
    walk(0);
    return best;
}

TEST(Plan, DynamicProgrammeMatchesExhaustiveSearch) {
    struct Case {
        Family family;
        double cap;
        BoostPlan most;
    };
    const Case cases[] = {
        {Family::Helmet, 1.0, {2, 12, 3, 3, 3}},
        {Family::Helmet, 0.95, {1, 12, 4, 2, 2}},
        {Family::ShoeShield, 0.95, {1, 9, 2, 4, 4}},
        {Family::SevenHole, 0.99, {1, 4, 2, 2, 1, 2, 2}},
        {Family::SevenHole, 1.0, {1, 4, 2, 2, 1, 2, 2}},
        {Family::Helmet, 0.5, {1, 12, 4, 2, 2}},  // no plan in range meets the cap
    };
    for (const Case& c : cases) {
        const auto dp = bestPlanWithin(c.family, c.cap, c.most);
        const auto brute = exhaustive(c.family, c.cap, c.most);
        // Optionals are compared, so both finding no plan counts as agreement.
        EXPECT_EQ(dp, brute) << "cap " << c.cap;
    }
}

// A piece priced at D when lost, with a cap on that chance: the backward
// Pareto front against every plan of a few counts per hole.
TEST(Plan, LossPricedPlansMatchExhaustiveSearch) {
    // Each hole keeps its first three choices plus its last, read off before the resize so the
    // resize cannot drop it.
    PlanChoices few = planChoices(Family::Helmet, Prices{});
    for (auto& hole : few) {
        const HoleChoice safe = hole.back();
        hole.resize(std::min<std::size_t>(hole.size(), 3));
        hole.push_back(safe);
    }
    // A start of 2 begins the walk at the third hole, leaving the earlier entries of the plan at
    // 0; a cap of 0.0 accepts only plans that reach the end for certain.
    const struct {
        int from;
        double price;
        double cap;
    } cases[] = {{0, 2351, 1.0}, {0, 2351, 0.5}, {0, 5000, 0.2}, {2, 800, 0.3}, {0, 2351, 0.0}};
    for (const auto& c : cases) {
        std::optional<BoostPlan> best;
        double bestValue = std::numeric_limits<double>::infinity();
        BoostPlan plan(few.size(), 0);
        // Spend adds each hole's spend weighted by the chance of reaching it, and reach multiplies
        // the chances of success; two holes of spend 10 and success 0.5 give 15 spent, a reach of
        // 0.25 and, at 2351, a value of 15 + 0.75 × 2351 = 1778.25.
        std::function<void(std::size_t, double, double)> walk = [&](std::size_t k, double spend,
                                                                    double reach) {
            if (k == few.size()) {
                const double value = spend + (1 - reach) * c.price;
                if (1 - reach <= c.cap && value < bestValue) {
                    bestValue = value;
                    best = plan;
                }
                return;
            }
            for (const HoleChoice& x : few[k]) {
                plan[k] = x.boosts;
                walk(k + 1, spend + reach * x.spend, reach * x.success);
            }
        };
        walk(static_cast<std::size_t>(c.from), 0, 1);
        EXPECT_EQ(boostsAgainstLossWithin(few, c.from, c.price, c.cap), best) << c.price << " " << c.cap;
        // With a cap of 1.0 every plan is allowed, so the uncapped search must return the same
        // plan.
        if (c.cap == 1.0) EXPECT_EQ(boostsAgainstLoss(few, c.from, c.price), best);
    }
}

// No neighbour listed with the cheapest plan may cost less per completed piece, and the plan must
// beat both no boosts at all and the safest plan.
TEST(Plan, CheapestPlanBeatsItsNeighboursAndTheFixedPlans) {
    for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield}) {
        const Plan cheap = cheapestPlan(f);
        for (const Alternative& a : cheap.alternatives) {
            EXPECT_GE(a.figures.costPerCompleted, cheap.figures.costPerCompleted) << "hole " << a.hole;
        }
        EXPECT_LT(cheap.figures.costPerCompleted, planFigures(f, {}).costPerCompleted);
        EXPECT_LT(cheap.figures.costPerCompleted, safestPlan(f).figures.costPerCompleted);
    }
}

// The cap tightens from 1.0 to 0.0, so the loss must stay under each cap and the cost may only
// rise, with 1e-9 of slack for rounding.
TEST(Plan, RiskCapBindsTheLossAndCostsMoreAsItTightens) {
    for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield}) {
        double previous = 0;
        for (const double cap : {1.0, 0.5, 0.1, 0.01, 0.0}) {
            const Plan p = cappedPlan(f, cap);
            EXPECT_LE(p.figures.loss, cap);
            EXPECT_GE(p.figures.costPerCompleted, previous - 1e-9);
            previous = p.figures.costPerCompleted;
        }
        // An unbounded cap must give the cheapest plan's boosts, and a zero cap a plan that loses
        // nothing.
        EXPECT_EQ(cappedPlan(f, 1.0).boost, cheapestPlan(f).boost);
        EXPECT_EQ(cappedPlan(f, 0.0).figures.loss, 0.0);
    }
}

}  // namespace
}  // namespace furnace::odds
