#pragma once

// The figures the advisor, the command and the report give of a goal within
// a budget, worked out from a finished BudgetOdds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "odds/budget.h"
#include "odds/chance.h"
#include "odds/goal.h"

namespace furnace::odds {

struct BudgetPoint {
    std::int64_t budget;
    Chance chance;
};
struct BudgetFigures {
    Order order = Order::PunchFirst;
    double expectedGold = 0;
    // What the other order would cost more, in gold (0 when both are the same).
    double otherOrderCostsMore = 0;
    Chance withinBudget;  // at the budget asked for
    std::int64_t for50 = 0;
    std::int64_t for90 = 0;
    // From no gold in round steps to the first at or past the 99 % budget,
    // about as many as the BudgetOdds was made for.
    std::vector<BudgetPoint> chart;
};
// Nothing when the sums are too long.
std::optional<BudgetFigures> budgetFigures(const PieceOdds& odds, std::int64_t budget, int chartPoints);
// The same from a stepper that is done and not too long (one worked out a
// slice at a time); `odds` is what it was made from.
BudgetFigures figuresOf(const BudgetOdds& b, const PieceOdds& odds, std::int64_t budget);

// figuresOf a few figures at a time: the budgets for a chance are searches
// and the chart's chances sums over the whole distribution, longer together
// than a slice may be. `b` and `odds` must outlive it.
class FigureSteps {
public:
    FigureSteps(const BudgetOdds& b, const PieceOdds& odds, std::int64_t budget);
    // Works out the next few; returns done().
    bool advance();
    bool done() const { return done_; }
    // Only when done.
    const BudgetFigures& figures() const;

private:
    const BudgetOdds* b_;
    BudgetFigures f_;
    std::size_t found_ = 0;  // of the budgets for 50 %, 90 % and 99 %
    std::int64_t step_ = 0;  // between the chart's budgets, once known
    std::int64_t top_ = 0;   // the chart runs to the first at or past it
    bool done_ = false;
};

}  // namespace furnace::odds
