/*
 * Turns a finished BudgetOdds into the figures shown for a goal: the cheaper order, its expected
 * gold, how much more the other order costs, the chance at the asked budget, the budgets for 50 %
 * and 90 %, and, when a chart is wanted, chances from no gold up to the 99 % budget. budgetFigures
 * does it all at once. FigureSteps spreads the work over calls to advance(): first one search per
 * budget, then chart chances in batches of chancesAStep(). figures() aborts unless every step has
 * run.
 */
#include "odds/budget_figures.h"

#include <cstdlib>
#include <iterator>

namespace furnace::odds {

std::optional<BudgetFigures> budgetFigures(const PieceOdds& odds, std::int64_t budget, int chartPoints) {
    BudgetOdds b(odds, budget, chartPoints);
    b.finish();
    if (b.tooLong()) return std::nullopt;
    return figuresOf(b, odds, budget);
}

BudgetFigures figuresOf(const BudgetOdds& b, const PieceOdds& odds, std::int64_t budget) {
    FigureSteps steps(b, odds, budget);
    while (!steps.advance()) {
    }
    return steps.figures();
}

FigureSteps::FigureSteps(const BudgetOdds& b, const PieceOdds& odds, std::int64_t budget) : b_(&b) {
    if (!b.done() || b.tooLong()) std::abort();
    f_.order = b.order();
    f_.expectedGold = b.expectedGold();
    const Order other = f_.order == Order::PunchFirst ? Order::ProcessFirst : Order::PunchFirst;
    // The difference is multiplied by 1000 to give the gold this field is kept in.
    f_.otherOrderCostsMore = 1000.0 * (odds.expectedCost(other) - odds.expectedCost(f_.order));
    f_.withinBudget = b.chanceWithin(budget);
}

bool FigureSteps::advance() {
    if (done_) return true;
    const BudgetOdds& b = *b_;
    // The budgets for 50 %, 90 % and 99 %, each a search a few tries a step.
    const double sought[] = {0.5, 0.9, 0.99};
    if (found_ < std::size(sought)) {
        // seekBudgetFor yields nothing until its search ends, so found_ stays put and the same
        // chance is sought again on the next call.
        if (const auto found = b.seekBudgetFor(sought[found_])) {
            switch (found_++) {
                case 0:
                    f_.for50 = *found;
                    break;
                case 1:
                    f_.for90 = *found;
                    // No chart, no 99 % budget.
                    if (b.chartPoints() <= 0) done_ = true;
                    break;
                default:
                    // The 99 % budget is the chart's top, and the step is chosen so that about
                    // chartPoints() budgets reach it.
                    top_ = *found;
                    step_ = chartStep(top_, b.chartPoints());
                    break;
            }
        }
        return done_;
    }
    // Then the chart's chances, as many as a step may work out.
    for (int i = 0; i < b.chancesAStep(); ++i) {
        // The chart's budgets are multiples of step_. With a step of 50 000 and a top of 1 230
        // 000, 1 250 000 is kept and 1 300 000 (past 1 280 000) ends it, so the last point is the
        // first at or past the top.
        const std::int64_t at = static_cast<std::int64_t>(f_.chart.size()) * step_;
        if (at >= top_ + step_) {
            done_ = true;
            break;
        }
        f_.chart.push_back({at, b.chanceWithin(at)});
    }
    return done_;
}

const BudgetFigures& FigureSteps::figures() const {
    if (!done_) std::abort();
    return f_;
}

}  // namespace furnace::odds
