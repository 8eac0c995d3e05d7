#pragma once

// The chance of reaching a goal within a budget of gold, under the policy of
// least expected cost: the cheaper order of punching and processing, and the
// piece's and its family's plans at the player's prices.
//
// The total splits at the piece's fate. Either it gets the goal's holes (X,
// its own punching) and is processed from where it stands (Z), or it is lost
// (X, its punching and that of the fresh pieces after it) and a fresh piece
// is processed in its place (Z, with the processing of this piece first when
// processing comes first). In each branch X and Z are independent, so
// P(total <= B) is the sum over the branches of P(Z = z) P(X <= B - z).
//
// Z is exact: processing attempts cost whole multiples of the greatest
// common divisor of their costs, and the chain is stepped in those steps.
// X is not: punching attempts cost thousands of gold plus a few coins of the
// hole's own fee, so their divisor is usually 1 and the sums run to tens of
// millions of coins. X is stepped on a coarser grid of `unit` coins twice,
// once with every attempt's cost rounded down and once rounded up. The true
// X lies between the two, so their distributions bound it on both sides:
// P(X <= x) is at most P(down <= x) and at least P(up <= x). The chance
// reported is the middle of the two bounds and its error at most half their
// distance, which is worked out for every figure (not assumed). The grid is
// the coarsest whose predicted distance is small enough; should the
// distance at the figures still exceed 0.01 point, the grid is made finer
// and X stepped again (Z too, should the finer grid need other bins). A
// grid that divides every punching cost rounds nothing: then X is stepped
// once and the figures are exact.
//
// The figures are checked where they are read: the chance at the budget
// asked for, the budgets for 50 % and 90 %, and, for a chart, the budget for
// 99 %, with X stepped past the last budget the chart reaches. X is stepped
// as far as they lie, or until a few hundred-thousandths of it are left:
// memory grows with the work, never with the budget asked for.
//
// The work comes in small steps, so that a front end can spread it over
// short slices of time: advance() until done(). The figures may be read
// only when it is done. Making one is cheap: its buffers come with the
// first step.
#include <cstdint>
#include <memory>
#include <optional>

#include "odds/chance.h"
#include "odds/goal.h"

namespace furnace::odds {

class BudgetOdds {
public:
    // `budget`: a budget in gold whose chance will be asked for.
    // `chartPoints`: the figures will chart the chance against the budget in
    // about this many round steps up to the budget for 99 % (budget_figures.h),
    // and are worked out that far. Far past what was stepped, a chance is
    // what was settled up to all of it.
    BudgetOdds(const PieceOdds& odds, std::int64_t budget = 0, int chartPoints = 0);
    ~BudgetOdds();
    BudgetOdds(BudgetOdds&&) noexcept;
    BudgetOdds& operator=(BudgetOdds&&) noexcept;

    // Does up to `steps` small steps (each well within a few milliseconds);
    // returns done().
    bool advance(std::size_t steps);
    bool done() const;
    // Prices that put the attempts' costs thousands of times further apart
    // than the game's own, or a 万年玄石 price that leaves the processing
    // costs with a small common divisor, can make the sums too long to work
    // out (hundreds of millions of amounts); then this is true from the
    // start, done() too, and there are no figures.
    bool tooLong() const;
    // Runs to the end.
    void finish();

    Order order() const;
    double expectedGold() const;  // the expected cost of reaching the goal, in gold
    int chartPoints() const;

    // The chance of reaching the goal having spent at most `gold`. Only
    // when done and not too long, as the figures below.
    Chance chanceWithin(std::int64_t gold) const;
    // How many chances a step may work out: each is a sum over the whole
    // distribution, a good part of a millisecond for long ones.
    int chancesAStep() const;
    // The least budget whose chance (the middle of its bounds) is at least q.
    std::int64_t budgetFor(double q) const;
    // The same a step at a time: nothing until it is found.
    std::optional<std::int64_t> seekBudgetFor(double q) const;
    // The grid X was stepped on (1 when there is nothing to punch), in gold.
    std::int64_t unit() const;
    // Whether the grid rounds nothing.
    bool exact() const;

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// The chart's round step between budgets, 1, 2 or 5 times a power of ten:
// the least with about `points` of them reaching `top`.
std::int64_t chartStep(std::int64_t top, int points);

// Budgets a player steps through: 1, 2 and 5 times a power of ten, from
// 1 万 to 100 亿 gold; a budget between two goes to the next one.
inline constexpr std::int64_t kLeastBudget = 10'000;
inline constexpr std::int64_t kMostBudget = 10'000'000'000;
std::int64_t steppedBudget(std::int64_t budget, bool up);

}  // namespace furnace::odds
