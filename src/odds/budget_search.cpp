/*
 * Finds the least budget at which a chosen figure of a chance reaches q by keeping a bracket whose
 * ends are tries. Earlier tries passed to the constructor narrow the bracket. next() picks the
 * budget to try, and tried() takes its chance and moves one end.
 */
#include "odds/budget_search.h"

#include <algorithm>
#include <cstdlib>

namespace furnace::odds {

double boundOf(const Chance& c, Bound b) {
    return b == Bound::Low ? c.low : b == Bound::High ? c.high : c.value();
}

BudgetSearch::BudgetSearch(Bound bound, double q, std::int64_t reach, std::span<const Try> tries)
    : bound_(bound), q_(q), from_(reach) {
    // The highest try below q becomes the lower end. The lowest try at or past q within reach
    // becomes the upper end, so the reach itself is never tried.
    for (const auto& [gold, c] : tries) {
        const double f = boundOf(c, bound);
        if (f < q && gold > below_) {
            below_ = gold;
            atBelow_ = f;
        } else if (f >= q && gold <= from_) {
            from_ = gold;
            atFrom_ = f;
            fromKnown_ = true;
        }
    }
}

std::int64_t BudgetSearch::next() const {
    if (done()) std::abort();
    if (!fromKnown_) return from_;
    const std::int64_t width = from_ - below_;
    // Between the two, where the line through them reaches q; halved
    // towards q, the two ends can meet at q, and then there is no line.
    const double rise = atFrom_ - atBelow_;
    // The line is used only while the last two tries at least halved the bracket. For example,
    // with ends at 100 and 200, figures 0.4 and 0.6 and q = 0.5, the next try is 150.
    if ((2 * width <= widths_[0] || widths_[0] == 0) && rise > 0) {
        const double t = std::clamp((q_ - atBelow_) / rise, 0.0, 1.0);
        const auto at = below_ + static_cast<std::int64_t>(t * static_cast<double>(width));
        return std::clamp(at, below_ + 1, from_ - 1);
    }
    return below_ + width / 2;
}

void BudgetSearch::tried(const Chance& c) {
    const std::int64_t at = next();
    const double f = boundOf(c, bound_);
    if (!fromKnown_) {
        atFrom_ = f;
        fromKnown_ = true;
        // Setting below_ one under the reach makes done() true, with the reach as the answer.
        if (f < q_) below_ = from_ - 1;  // never reached: the answer is the reach
        return;
    }
    widths_[0] = widths_[1];
    widths_[1] = from_ - below_;
    if (f >= q_) {
        from_ = at;
        atFrom_ = f;
        // When the lower end has stayed for two tries running, its figure is moved halfway towards
        // q.
        if (lastKept_ == -1) atBelow_ = q_ - (q_ - atBelow_) / 2;
        lastKept_ = -1;
    } else {
        below_ = at;
        atBelow_ = f;
        if (lastKept_ == 1) atFrom_ = q_ + (atFrom_ - q_) / 2;
        lastKept_ = 1;
    }
}

}  // namespace furnace::odds
