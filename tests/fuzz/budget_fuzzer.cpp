// libFuzzer target: the chance of a goal within a budget, for any piece,
// goal, prices a player can step to and budget, worked out in slices of any
// size as the advisor works it between the game's ticks. Whatever the input,
// the figures must be chances, ordered as chances within a budget are, and
// read the same however they were sliced.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "odds/budget.h"
#include "odds/budget_figures.h"

namespace {

using namespace furnace;
using namespace furnace::odds;

// The chances are sums over hundreds of thousands of terms, grouped a little
// differently at each budget: they may wobble by rounding, by far less than
// the 0.01 point they are shown to.
constexpr double kRounding = 1e-9;

// The question, as the command asks it, for a report of a fault.
std::string question;

[[noreturn]] void broken(const char* what, std::int64_t gold = -1) {
    std::fprintf(stderr, "%s\nbudget odds: %s", question.c_str(), what);
    if (gold >= 0) std::fprintf(stderr, " (at %lld gold)", static_cast<long long>(gold));
    std::fprintf(stderr, "\n");
    std::abort();
}

// 0, 1, -1, 2, -2, …: an input that runs out leaves what the player starts with.
int zigzag(std::uint8_t u) { return (u & 1U) != 0 ? -(u >> 1U) - 1 : u >> 1U; }

// A price the player reaches from the built-in one on its stepper.
std::int64_t stepped(std::int64_t price, int steps) {
    for (int i = 0; i < std::abs(steps); ++i) price = steppedPrice(price, steps > 0);
    return price;
}

// A budget from the advisor's stepper, or any one the command takes.
std::int64_t budgetOf(FuzzedDataProvider& in) {
    const int step = zigzag(in.ConsumeIntegral<std::uint8_t>());
    if (step < 24) {
        std::int64_t b = 5'000'000;
        for (int i = 0; i < std::abs(step); ++i) b = steppedBudget(b, step > 0);
        return b;
    }
    return in.ConsumeIntegralInRange<std::int64_t>(0, kMostBudget);
}

std::string questionOf(const PieceState& s, const Goal& goal, const Prices& prices, std::int64_t budget) {
    static constexpr const char* kFamilies[] = {"seven", "helmet", "shoe"};
    std::string q = "furnace-odds --prices " + pricesText(prices) + " budget --family " +
                    kFamilies[static_cast<int>(s.family)] + " --holes " + std::to_string(s.holes) +
                    " --level " + std::to_string(s.process.level) + " --streak " +
                    std::to_string(s.process.streak) + " --goal-level " + std::to_string(goal.level);
    if (goal.holes <= kMostHoles) q += " --goal-holes " + std::to_string(goal.holes);
    return q + " --budget " + std::to_string(budget);
}

void checkChance(const Chance& c, std::int64_t gold) {
    if (!(c.low >= 0 && c.high <= 1)) broken("a bound outside [0, 1]", gold);
    if (!(c.low <= c.high)) broken("the low bound above the high one", gold);
}

// The chances at ascending budgets, each bound on its own, never fall.
void checkRising(const BudgetOdds& b, std::vector<std::int64_t> golds) {
    std::sort(golds.begin(), golds.end());
    Chance before;
    for (const std::int64_t gold : golds) {
        const Chance c = b.chanceWithin(gold);
        checkChance(c, gold);
        if (c.low < before.low - kRounding || c.high < before.high - kRounding)
            broken("a larger budget with less chance", gold);
        before = c;
    }
}

// The least budget whose chance reaches q: the one below it falls short,
// unless no budget reaches q at all.
void checkBudgetFor(const BudgetOdds& b, double q) {
    const std::int64_t found = b.budgetFor(q);
    if (found < 0) broken("a budget below nothing");
    const double at = b.chanceWithin(found).value();
    if (at < q) {
        // Never reached: nor far past it.
        if (b.chanceWithin(4 * found + 1'000'000).value() >= q + kRounding)
            broken("a chance reached past the budget said to be the least", found);
        return;
    }
    if (found > 0 && b.chanceWithin(found - 1).value() >= q + kRounding)
        broken("a smaller budget that reaches the chance", found);
}

void checkFigures(const BudgetOdds& b, const BudgetFigures& f, std::int64_t budget, int chartPoints) {
    if (f.order != b.order() || f.expectedGold != b.expectedGold()) broken("figures of another stepper");
    const Chance within = b.chanceWithin(budget);
    if (f.withinBudget.low != within.low || f.withinBudget.high != within.high)
        broken("the figures' chance differs from the stepper's", budget);
    if (f.for50 != b.budgetFor(0.5) || f.for90 != b.budgetFor(0.9))
        broken("the figures' budgets differ from the stepper's");
    if (f.for50 > f.for90) broken("more gold for 50 % than for 90 %");
    if (!std::isfinite(f.otherOrderCostsMore) || f.otherOrderCostsMore < -1e-6 * f.expectedGold)
        broken("the order chosen costs more than the other");
    if (f.chart.empty()) return;
    if (chartPoints <= 0) broken("a chart nobody asked for");
    if (f.chart.size() > static_cast<std::size_t>(chartPoints) + 1) broken("a chart of too many points");
    if (f.chart.front().budget != 0) broken("a chart that does not start at no gold");
    if (f.chart.back().budget < b.budgetFor(0.99)) broken("a chart that stops short of 99 %");
    std::vector<std::int64_t> golds;
    const std::int64_t step = f.chart.size() > 1 ? f.chart[1].budget : 0;
    for (std::size_t i = 0; i < f.chart.size(); ++i) {
        const BudgetPoint& p = f.chart[i];
        if (p.budget != static_cast<std::int64_t>(i) * step || (i > 0 && step <= 0))
            broken("a chart's budgets not in even steps", p.budget);
        const Chance c = b.chanceWithin(p.budget);
        if (p.chance.low != c.low || p.chance.high != c.high)
            broken("a chart's point off the stepper", p.budget);
        golds.push_back(p.budget);
    }
    checkRising(b, golds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The question: a piece where it stands, a goal, the player's prices.
    PieceState state;
    state.family = static_cast<Family>(in.ConsumeIntegralInRange(0, 2));
    state.holes = in.ConsumeIntegralInRange(0, familyHoleLimit(state.family));
    state.process.level = in.ConsumeIntegralInRange(0, kProcessingCap);
    state.process.streak = zigzag(in.ConsumeIntegral<std::uint8_t>());
    Goal goal;
    goal.level = in.ConsumeIntegralInRange(0, kProcessingCap);
    goal.holes = in.ConsumeIntegralInRange(0, kMostHoles + 1);
    Prices prices;
    for (int i = 0; i < kPriceCount; ++i)
        setPriceAt(prices, i, stepped(priceAt(prices, i), zigzag(in.ConsumeIntegral<std::uint8_t>())));
    const std::int64_t budget = budgetOf(in);
    const int chartPoints = in.ConsumeIntegralInRange(0, 40);
    const bool againWhole = in.ConsumeBool();
    // Other budgets to ask for, as shares of twice the larger of the one
    // asked for and the one for 99 %, and another chance.
    std::vector<double> shares;
    for (int i = 0; i < 6; ++i) shares.push_back(in.ConsumeIntegral<std::uint16_t>() / 65535.0);
    const double another = std::clamp(static_cast<double>(in.ConsumeProbability<float>()), 1e-6, 1 - 1e-6);

    question = questionOf(state, goal, prices, budget);
    // FURNACE_FUZZ_SAY=1 names each question as it is asked (for a slow one).
    static const bool say = std::getenv("FURNACE_FUZZ_SAY") != nullptr;
    if (say) std::fprintf(stderr, "%s\n", question.c_str());
    const PieceOdds odds(state, goal, prices);
    BudgetOdds b(odds, budget, chartPoints);
    if (b.chartPoints() != chartPoints) broken("a stepper for another chart");
    if (b.tooLong()) {
        if (!b.done() || !b.advance(1)) broken("too long, yet not done");
        return 0;
    }
    // Slices of the sizes the input gives, empty ones too; once it runs out, the rest at once.
    while (!b.done()) {
        const std::size_t steps =
            in.remaining_bytes() > 0 ? in.ConsumeIntegralInRange<std::size_t>(0, 8) : 1u << 20;
        if (b.advance(steps) != b.done()) broken("advance says other than done()");
    }
    if (b.tooLong()) broken("too long only once worked out");
    if (b.unit() < 1) broken("a grid finer than a coin");
    if (!(std::isfinite(b.expectedGold()) && b.expectedGold() >= 0))
        broken("an expected cost that is no cost");

    // The figures a few at a time, as the advisor reads them.
    FigureSteps steps(b, odds, budget);
    for (int i = 0; !steps.advance(); ++i) {
        if (i > 1000) broken("figures that never finish");
    }
    const BudgetFigures& figures = steps.figures();
    checkFigures(b, figures, budget, chartPoints);
    for (const double figure : {0.5, 0.9, 0.99}) checkBudgetFor(b, figure);
    // The same stepper asked for other budgets and other chances.
    std::vector<std::int64_t> golds = {0, budget, figures.for50, figures.for90};
    const double far = 2.0 * static_cast<double>(std::max<std::int64_t>(b.budgetFor(0.99), budget));
    for (const double share : shares) golds.push_back(static_cast<std::int64_t>(share * far));
    checkRising(b, golds);
    // Another chance's budget sought a step at a time, as the figures' are.
    std::optional<std::int64_t> sought;
    for (int i = 0; !(sought = b.seekBudgetFor(another)); ++i) {
        if (i > 100'000) broken("a search for a budget that never ends");
    }
    checkBudgetFor(b, another);
    if (*sought != b.budgetFor(another)) broken("a budget sought in steps that is not the one found");

    // Worked out in one go, the same question gives the same figures.
    if (againWhole) {
        BudgetOdds once(odds, budget, chartPoints);
        once.finish();
        if (once.tooLong()) broken("too long in one go, not in slices");
        const BudgetFigures whole = figuresOf(once, odds, budget);
        bool same = whole.for50 == figures.for50 && whole.for90 == figures.for90 &&
                    whole.withinBudget.low == figures.withinBudget.low &&
                    whole.withinBudget.high == figures.withinBudget.high &&
                    whole.chart.size() == figures.chart.size() && once.budgetFor(another) == *sought;
        for (std::size_t i = 0; same && i < whole.chart.size(); ++i) {
            same = whole.chart[i].budget == figures.chart[i].budget &&
                   whole.chart[i].chance.low == figures.chart[i].chance.low &&
                   whole.chart[i].chance.high == figures.chart[i].chance.high;
        }
        if (!same) broken("figures that depend on the slices they were worked out in");
    }
    return 0;
}
