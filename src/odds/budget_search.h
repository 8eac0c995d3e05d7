#pragma once

// The least budget at which a chance reaches q, found from chances worked
// out one at a time, each a sum over a whole distribution.
#include <cstdint>
#include <span>
#include <utility>

#include "odds/chance.h"

namespace furnace::odds {

// Which of a chance's figures a search follows; each grows with the budget.
enum class Bound { Low, High, Middle };
double boundOf(const Chance& c, Bound b);

// A chance worked out at a budget, kept for the searches after it.
using Try = std::pair<std::int64_t, Chance>;

// The search brackets the answer between a budget where the bound is below
// q (nothing is spent below 0) and one where it is not. Each try is dear,
// so the next is put where a straight line through the two reaches q (an
// end that stays twice running counts half as far from q, so that a curved
// stretch cannot hold it); halving takes over for a try whenever two tries
// have not halved the bracket.
class BudgetSearch {
public:
    // `reach`: as far as the chance was worked out; the bound may stay
    // below q that far, and then the answer is `reach`. `tries`: chances
    // already worked out, which narrow the bracket from the start.
    BudgetSearch(Bound bound, double q, std::int64_t reach, std::span<const Try> tries);

    bool done() const { return fromKnown_ && from_ - below_ <= 1; }
    // The budget to try next; only while not done.
    std::int64_t next() const;
    // The chance at next().
    void tried(const Chance& c);
    // The answer, once done.
    std::int64_t found() const { return from_; }
    Bound bound() const { return bound_; }

private:
    Bound bound_;
    double q_;
    std::int64_t below_ = -1, from_ = 0;  // the bound is below q at `below_`, at least q from `from_`
    double atBelow_ = 0, atFrom_ = 0;
    bool fromKnown_ = false;           // whether `from_` was tried
    int lastKept_ = 0;                 // the end the last try left: -1 below, 1 from
    std::int64_t widths_[2] = {0, 0};  // the bracket's width before the last two tries
};

}  // namespace furnace::odds
