// The chance of a goal within a budget: exact where nothing is rounded,
// bounded where punching costs are, and against the model's own attempts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "model/punching.h"
#include "odds/budget.h"
#include "odds/budget_figures.h"
#include "odds/budget_search.h"
#include "odds/monte_carlo.h"
#include "odds/percent.h"
#include "odds/process_odds.h"
#include "sampling.h"

namespace furnace::odds {
namespace {

BudgetOdds worked(const PieceOdds& odds, std::int64_t budget = 0) {
    BudgetOdds b(odds, budget);
    b.finish();
    return b;
}

// With gold the only price and the holes done, the budget is the gold the
// processing takes: the gold distribution, at its percentiles and a coin
// either side of them. To +3 the processing ends within the first stretch
// of amounts stepped; to +10 it takes many.
TEST(Budget, WithGoldTheOnlyPriceItIsTheGoldDistribution) {
    Prices gold;
    gold.stone = 0;
    gold.boost = 0;
    gold.tier = {};
    for (const int level : {3, 10}) {
        SCOPED_TRACE(level);
        const PieceOdds odds({Family::SevenHole, 7, {0, 0}}, Goal{level, kMostHoles}, gold);
        const Distribution d = goldDistribution(ProcessChain({0, 0}, level));
        const BudgetOdds b = worked(odds, 30'000);
        EXPECT_TRUE(b.exact());
        for (const double q : {0.5, 0.9}) {
            const std::int64_t p = d.percentile(q);
            EXPECT_EQ(b.budgetFor(q), p) << q;
            for (const std::int64_t at : {p - 1, p, p + 1}) {
                const Chance c = b.chanceWithin(at);
                EXPECT_NEAR(c.value(), d.cdf(at), 1e-12) << at;
                EXPECT_EQ(c.error(), 0.0) << at;
            }
        }
        EXPECT_NEAR(b.chanceWithin(30'000).value(), d.cdf(30'000), 1e-12);
        EXPECT_NEAR(b.expectedGold(), d.mean(), 1e-6 * d.mean());
    }
}

// The last hole of shoes with the items that make failures safe: the
// attempts until a success are geometric, and so is the gold, in steps of
// one attempt's cost c: P(gold <= B) = 1 - (1 - rate)^floor(B / c).
TEST(Budget, ASafeLastHoleIsGeometricInItsAttempts) {
    Prices prices;
    prices.boost = 400;  // cheap enough for the plan to make the hole safe
    const PieceOdds odds({Family::ShoeShield, 4, {10, 0}}, Goal{}, prices);
    ASSERT_EQ(odds.plan(Order::PunchFirst).loss, 0.0);
    const std::int64_t b = odds.plan(Order::PunchFirst).boost[4];
    const double rate = *punchRate(Family::ShoeShield, 5, b);
    const std::int64_t cost = 100 + 10 * prices.tier[7] + b * prices.boost;
    const BudgetOdds odd = worked(odds);
    for (const std::int64_t n : {1, 2, 3}) {
        for (const std::int64_t at : {n * cost - 1, n * cost}) {
            const double exact = 1 - std::pow(1 - rate, static_cast<double>(at / cost));
            const Chance c = odd.chanceWithin(at);
            EXPECT_LE(c.low, exact + 1e-12) << at;
            EXPECT_GE(c.high, exact - 1e-12) << at;
            EXPECT_LE(c.error(), 5e-5) << at;
        }
    }
}

// The work spread over many short slices gives what one long run gives.
TEST(Budget, SlicesAddUpToTheWholeRun) {
    const PieceOdds odds({Family::Helmet, 1, {4, 3}}, Goal{}, Prices{});
    const BudgetOdds whole = worked(odds, 3'000'000);
    BudgetOdds sliced(odds, 3'000'000);
    int slices = 0;
    while (!sliced.advance(1)) ++slices;
    EXPECT_GT(slices, 10);
    EXPECT_EQ(sliced.budgetFor(0.5), whole.budgetFor(0.5));
    EXPECT_EQ(sliced.chanceWithin(3'000'000).value(), whole.chanceWithin(3'000'000).value());
}

// Built for no budget in particular, the distribution is stepped until most
// of it is settled; a budget far past that gets it all: at least what was
// settled, and bounds that hold the truth, which there is all but 1.
TEST(Budget, FarPastWhatWasSteppedAllOfItIsWithin) {
    const PieceOdds odds({Family::Helmet, 1, {4, 3}}, Goal{}, Prices{});
    const BudgetOdds b = worked(odds);
    const std::int64_t top = b.budgetFor(0.99);
    for (const std::int64_t far : {10 * top, 1000 * top}) {
        const Chance c = b.chanceWithin(far);
        EXPECT_GE(c.low, 0.99) << far;
        EXPECT_LE(c.high, 1.0) << far;
        EXPECT_NEAR(c.value(), 1.0, c.error() + 1e-12) << far;
    }
}

// The chart's budgets run past the budget asked for, to the one for 99 %:
// each point is the chance a player asking for that budget directly is
// told, to 0.01 point (both within 0.005 of the truth), as the advisor (20
// points, its budget), the command (10, the budget given) and the report
// (20, no budget) chart them. Before the distribution was stepped as far
// as the chart, its last points overstated by a quarter of a point.
TEST(Budget, EveryChartPointIsTheChanceAskedForDirectly) {
    Prices cheapBoost;
    cheapBoost.boost = 2'000;
    Prices oneGoldMaterial;
    oneGoldMaterial.tier[1] = 1;
    const struct {
        const char* what;
        PieceState state;
        Goal goal;
        Prices prices;
        std::int64_t budget;
        int points;
    } cases[] = {
        {"a fresh seven-hole piece to +15, the command's",
         {Family::SevenHole, 0, {0, 0}},
         {15, kMostHoles},
         Prices{},
         5'000'000,
         10},
        {"the report's", {Family::SevenHole, 0, {0, 0}}, Goal{}, Prices{}, 0, 20},
        {"a helmet half done, cheap boost items, the advisor's",
         {Family::Helmet, 2, {6, -8}},
         Goal{},
         cheapBoost,
         5'000'000,
         20},
        {"shoes at +11 to +13, a small budget",
         {Family::ShoeShield, 3, {11, 5}},
         {13, kMostHoles},
         Prices{},
         100'000,
         10},
        {"one hole and +4, materials at a gold a unit: a hole's cost prime to the processing's",
         {Family::ShoeShield, 0, {0, 0}},
         {4, 1},
         oneGoldMaterial,
         10'000,
         10},
        {"holes done, processing alone, the top budget",
         {Family::SevenHole, 7, {4, 0}},
         {12, kMostHoles},
         Prices{},
         kMostBudget,
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PieceOdds odds(c.state, c.goal, c.prices);
        const std::optional<BudgetFigures> f = budgetFigures(odds, c.budget, c.points);
        ASSERT_TRUE(f);
        ASSERT_GE(f->chart.size(), 2u);
        EXPECT_GE(f->chart.back().chance.value(), 0.99);
        for (const BudgetPoint& p : f->chart) {
            const Chance direct = worked(odds, p.budget).chanceWithin(p.budget);
            EXPECT_LE(p.chance.error(), kPromisedError) << p.budget;
            EXPECT_NEAR(p.chance.value(), direct.value(), 2 * kPromisedError) << p.budget;
        }
    }
}

// How a chance is written: to 0.01 point when its bounds are that close,
// with how far it may be off when they are not, and never as more exact
// than it is near certain or nil.
TEST(Budget, AChanceIsWrittenNoMoreExactlyThanItIsKnown) {
    const struct {
        Chance c;
        const char* shown;
    } cases[] = {
        {{0.54986, 0.54994}, "54.99%"},         // within the promise
        {{0.4978, 0.49808}, "49.79% ± 0.014"},  // beyond it: the ± as the command writes it
        {{0.99992, 1.0}, ">99.99%"},            // the middle of two bounds near certain
        {{0.99995, 0.99997}, ">99.99%"},        // rounds to 100 but is not
        {{1.0, 1.0}, "100%"},                   // certain
        {{0.0, 0.00002}, "<0.01%"},             // near nil
        {{0.0, 0.0}, "0%"},                     // nil
        {{0.00004, 0.00008}, "0.01%"},          // rounds up to the last place
    };
    for (const auto& k : cases) EXPECT_EQ(chanceText(k.c), k.shown) << k.c.low << " " << k.c.high;
    EXPECT_EQ(chanceText({0.4978, 0.49808}, "+-"), "49.79% +- 0.014");
}

// The search for the least budget whose chance reaches q, over chances of
// the shapes the grids give: a steep rise, a step landing exactly on q (the
// two ends of the bracket, halved towards q, once met there and the next
// try was 0/0; the sanitizers' run says so), a plateau at q from its first
// budget; all of them from the top budget down.
TEST(Budget, TheSearchFindsTheLeastBudgetThatReachesTheChance) {
    const struct {
        const char* what;
        double (*chance)(std::int64_t);
        std::int64_t least;
    } cases[] = {
        {"a straight rise", [](std::int64_t b) { return std::min(1.0, static_cast<double>(b) / 100'000); },
         50'000},
        {"a step to exactly q", [](std::int64_t b) { return b < 3'000 ? 0.37 : 0.5; }, 3'000},
        {"steps a coin apart", [](std::int64_t b) { return b < 4'001   ? 0.1
                                                           : b < 4'002 ? 0.4999999
                                                                       : 0.5; },
         4'002},
        {"q from the start", [](std::int64_t) { return 0.5; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BudgetSearch s(Bound::Middle, 0.5, kMostBudget, {});
        for (int i = 0; !s.done(); ++i) {
            ASSERT_LT(i, 200);
            const std::int64_t at = s.next();
            ASSERT_GE(at, 0);
            ASSERT_LE(at, kMostBudget);
            const double f = c.chance(at);
            s.tried({f, f});
        }
        EXPECT_EQ(s.found(), c.least);
    }
}

struct BudgetCase {
    const char* name;
    PieceState state;
    Goal goal;
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class BudgetAgainstSample : public ::testing::TestWithParam<BudgetCase> {};

// The share of simulated players within a budget, a binomial proportion,
// against the exact chance at three budgets; the bounds are held to their
// promise of 0.005 point either way.
TEST_P(BudgetAgainstSample, ChancesLieWithinFourStandardErrors) {
    const BudgetCase& c = GetParam();
    const PieceOdds odds(c.state, c.goal, Prices{});
    const BudgetOdds b = worked(odds);
    const GoalSample mc = sampleGoal(policyOf(odds), Prices{}, kGoalRuns, 2, 31337);
    EXPECT_NEAR(mc.gold.mean, b.expectedGold(), 4 * mc.gold.stderror);
    for (const double q : {0.25, 0.5, 0.9}) {
        const std::int64_t budget = b.budgetFor(q);
        const Chance exact = b.chanceWithin(budget);
        EXPECT_LE(exact.error(), 5e-5) << budget;
        double within = 0;
        for (const std::int64_t g : mc.goldByRun) within += g <= budget ? 1 : 0;
        within /= static_cast<double>(mc.runs);
        const double p = exact.value();
        EXPECT_NEAR(within, p, 4 * std::sqrt(p * (1 - p) / static_cast<double>(mc.runs))) << budget;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, BudgetAgainstSample,
    ::testing::Values(BudgetCase{"FreshSevenHoleToTen", {Family::SevenHole, 0, {0, 0}}, Goal{}},
                      BudgetCase{"HelmetWithTwoHolesAtSix", {Family::Helmet, 2, {6, -8}}, Goal{}},
                      // Once read as 50 % ± 50 at every budget: the
                      // processing's bins were a hole's cost wide.
                      BudgetCase{"ShoesToFourWithOneHole", {Family::ShoeShield, 0, {0, 0}}, Goal{4, 1}},
                      BudgetCase{"ShoesWithThreeHolesAtElevenToTwelve",
                                 {Family::ShoeShield, 3, {11, 5}},
                                 Goal{12, kMostHoles}}),
    [](const ::testing::TestParamInfo<BudgetCase>& p) { return p.param.name; });

}  // namespace
}  // namespace furnace::odds
