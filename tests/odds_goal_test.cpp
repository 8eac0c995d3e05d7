// Advice at the player's prices for the piece in hand: the plans, the price
// of a destruction, the game-over chance with the pieces left, and the
// order of punching and processing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/processing.h"
#include "model/punching.h"
#include "odds/goal.h"
#include "odds/monte_carlo.h"
#include "odds/plan.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"
#include "sampling.h"

namespace furnace::odds {
namespace {

constexpr Family kFamiliesAll[] = {Family::SevenHole, Family::Helmet, Family::ShoeShield};

Prices withBoostAt(std::int64_t gold) {
    Prices p;
    p.boost = gold;
    return p;
}

TEST(PiecePlan, BuiltInPricesKeepTheFreshPlanAndItsLoss) {
    const PiecePlan p = planForPiece({Family::SevenHole, 0, {0, 0}}, Goal{}, Prices{});
    EXPECT_EQ(p.boost, (BoostPlan{0, 0, 0, 1, 8, 26, 46}));
    EXPECT_NEAR(p.loss, 0.9063422, 5e-8);
    // A fresh piece's destruction costs a fresh piece punched to the end.
    EXPECT_DOUBLE_EQ(p.destructionCost, cheapestPlan(Family::SevenHole).figures.costPerCompleted);
}

// Four fresh pieces of the first profession, in list order: two seven-hole
// pieces, a helmet and shoes, each lost with its family's cheapest plan.
TEST(GameOver, AFreshProfessionLosesAllFourWithTheProductOfTheirLosses) {
    const PiecePlan first = planForPiece({Family::SevenHole, 0, {0, 0}}, Goal{}, Prices{});
    const SparePiece spares[] = {{Family::Helmet, 0}, {Family::SevenHole, 0}, {Family::ShoeShield, 0}};
    const double chance = gameOverChance(first.loss, spares, Goal{}, Prices{});
    EXPECT_NEAR(chance, 0.9063422 * 0.9063422 * 0.8814062 * 0.8814076, 1e-4);
    EXPECT_NEAR(chance, 0.6382, 1e-4);
    // A spare piece with all its holes cannot be lost: the game goes on.
    const SparePiece done[] = {{Family::Helmet, 5}};
    EXPECT_EQ(gameOverChance(first.loss, done, Goal{}, Prices{}), 0.0);
}

TEST(GameOver, CappedPlansKeepTheChanceUnderTheCapAtTheLeastCost) {
    const PieceOdds odds({Family::SevenHole, 0, {0, 0}}, Goal{}, Prices{});
    const SparePiece spares[] = {{Family::Helmet, 0}, {Family::SevenHole, 0}, {Family::ShoeShield, 0}};
    const PiecePlan& free = odds.plan(Order::PunchFirst);
    double previous = free.cost();
    for (const double cap : {0.10, 0.01}) {
        const PiecePlan p = odds.cappedPlan(Order::PunchFirst, spares, cap);
        EXPECT_LE(gameOverChance(p.loss, spares, Goal{}, Prices{}), cap + 1e-12) << cap;
        EXPECT_GE(p.cost(), previous) << "a tighter cap costs more";
        previous = p.cost();
        // Every count one more or one less on one hole either breaks the cap or costs more.
        for (std::size_t h = 0; h < p.boost.size(); ++h) {
            for (const int delta : {-1, 1}) {
                BoostPlan other = p.boost;
                if (other[h] + delta < 0) continue;
                other[h] += delta;
                const PunchOdds o = punchOdds(Family::SevenHole, 0, other);
                const double loss = 1 - o.full;
                if (gameOverChance(loss, spares, Goal{}, Prices{}) > cap) continue;
                EXPECT_GE(o.cost + loss * p.destructionCost, p.cost() - 1e-9)
                    << "hole " << h + 1 << " " << delta;
            }
        }
    }
    // With no spare piece the cap binds this piece alone; a loose one changes nothing.
    EXPECT_LE(odds.cappedPlan(Order::PunchFirst, {}, 0.10).loss, 0.10);
    EXPECT_EQ(odds.cappedPlan(Order::PunchFirst, spares, 1.0).boost, free.boost);
}

// Cheaper boost items never make the best plan dearer, buy no fewer items,
// and the plan found at a price is the cheapest at that price of all found.
TEST(PricedPlans, CheaperBoostItemsBuyMoreAndCostLess) {
    const std::int64_t prices[] = {20'000, 14'000, 9'000, 5'000, 2'000, 1'000, 400};
    for (const Family f : kFamiliesAll) {
        std::vector<BoostPlan> plans;
        double lastCost = 1e300, lastItems = 0;
        for (const std::int64_t gold : prices) {
            const Plan p = cheapestPlan(f, withBoostAt(gold));
            const PunchOdds o = punchOdds(f, 0, p.boost, withBoostAt(gold));
            const double items = o.boosts / o.full;  // per completed piece
            EXPECT_LE(p.figures.costPerCompleted, lastCost * (1 + 1e-12)) << gold;
            EXPECT_GE(items, lastItems * (1 - 1e-12)) << gold;
            lastCost = p.figures.costPerCompleted;
            lastItems = items;
            plans.push_back(p.boost);
        }
        for (std::size_t i = 0; i < plans.size(); ++i) {
            const Prices at = withBoostAt(prices[i]);
            const double own = planFigures(f, plans[i], at).costPerCompleted;
            for (const BoostPlan& other : plans)
                EXPECT_LE(own, planFigures(f, other, at).costPerCompleted * (1 + 1e-12)) << prices[i];
        }
        EXPECT_EQ(planFigures(f, plans.back(), withBoostAt(400)).loss, 0.0) << "at 400 gold an item";
    }
}

// A processed piece is worth more: its destruction costs its processing as
// well, so its plan puts at least as many items on every hole.
TEST(PiecePlan, AProcessedPieceIsGuardedAtLeastAsWell) {
    const PieceOdds fresh({Family::SevenHole, 0, {0, 0}}, Goal{}, Prices{});
    const PieceOdds twelve({Family::SevenHole, 0, {12, 0}}, Goal{}, Prices{});
    const PiecePlan& a = fresh.plan(Order::PunchFirst);
    const PiecePlan& b = twelve.plan(Order::PunchFirst);
    for (std::size_t h = 0; h < a.boost.size(); ++h) EXPECT_GE(b.boost[h], a.boost[h]) << "hole " << h + 1;
    EXPECT_LE(b.loss, a.loss);
    EXPECT_GT(b.destructionCost, a.destructionCost);

    // Against the model's own attempts: the chance of losing the piece and
    // the expected cost of the goal (the processing back to +12 after a loss).
    const GoalSample mc = sampleGoal(policyOf(twelve), Prices{}, kGoalRuns, 2, 2024);
    expectWithin(mc.lost, b.loss, "loss of the +12 piece");
    expectWithin(mc.gold, 1000 * twelve.expectedCost(Order::PunchFirst), "gold to the goal");
}

// The counts past the safe one: the best of them against every count up to
// where the rate stops rising, at prices where more items pay.
TEST(PricedPlans, TheSafeCountSearchedPastTheSafeOneFindsTheBest) {
    for (const std::int64_t boost : {14'000, 1'000, 100, 10}) {
        const Prices prices = withBoostAt(boost);
        for (const Family f : kFamiliesAll) {
            for (int hole = 1; hole <= familyHoleLimit(f); ++hole) {
                const HoleChoice chosen = holeChoices(f, hole, prices).back();
                double best = 1e300;
                std::int64_t bestCount = 0;
                for (std::int64_t b = safeBoosts(f, hole); b <= 60'000; ++b) {
                    const HoleOdds h = holeOdds(f, hole, b, prices);
                    if (h.attemptCost / h.success < best) {
                        best = h.attemptCost / h.success;
                        bestCount = b;
                    }
                }
                EXPECT_EQ(chosen.boosts, bestCount) << "boost " << boost << " hole " << hole;
            }
        }
    }
    // At the built-in prices the safe count is the best of them.
    EXPECT_EQ(holeChoices(Family::Helmet, 5, Prices{}).back().boosts, safeBoosts(Family::Helmet, 5));
}

// Punching first risks only the processing the piece has; processing first
// risks the whole target.
TEST(Orders, PunchingFirstIsCheaperForAFreshPieceToPlusTwelve) {
    const Goal goal{12, kMostHoles};
    const PieceOdds odds({Family::SevenHole, 0, {0, 0}}, goal, Prices{});
    const double punchFirst = odds.expectedCost(Order::PunchFirst);
    const double processFirst = odds.expectedCost(Order::ProcessFirst);
    EXPECT_LT(punchFirst, processFirst);
    EXPECT_EQ(odds.cheaperOrder(), Order::PunchFirst);
    // Punched first, a fresh piece costs its family's cost per completed
    // piece, then the processing of one piece: 0.2 thousand a stone.
    const ProcessMeans m = processMeans(ProcessChain({0, 0}, 12));
    EXPECT_NEAR(punchFirst,
                cheapestPlan(Family::SevenHole).figures.costPerCompleted + m.gold / 1000 + 0.2 * m.stones,
                1e-9 * punchFirst);
    // Processed first, against the model's attempts in that order.
    GoalPolicy first = policyOf(odds);
    first.order = Order::ProcessFirst;
    first.own = odds.plan(Order::ProcessFirst).boost;
    const GoalSample mc = sampleGoal(first, Prices{}, kGoalRuns / 4, 2, 99);
    expectWithin(mc.gold, 1000 * processFirst, "gold processing first");
}

TEST(Orders, NothingToChooseWhenOnlyOneKindOfWorkIsLeft) {
    const struct {
        PieceState state;
        Goal goal;
    } cases[] = {
        {{Family::Helmet, 5, {3, 0}}, Goal{}},            // all holes: only processing
        {{Family::SevenHole, 2, {10, -5}}, Goal{}},       // at the level: only punching
        {{Family::ShoeShield, 1, {12, 0}}, Goal{10, 3}},  // past the level: its own is kept
    };
    for (const auto& c : cases) {
        const PieceOdds odds(c.state, c.goal, Prices{});
        EXPECT_DOUBLE_EQ(odds.expectedCost(Order::PunchFirst), odds.expectedCost(Order::ProcessFirst));
    }
    EXPECT_EQ(PieceOdds({Family::ShoeShield, 1, {12, 0}}, Goal{10, 3}, Prices{}).target(), 12);
}

}  // namespace
}  // namespace furnace::odds
