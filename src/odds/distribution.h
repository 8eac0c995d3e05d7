#pragma once

#include <cstdint>
#include <vector>

namespace furnace::odds {

// A distribution over whole multiples of `unit`: pmf[i] = P(X = i * unit).
// Mass beyond the last entry was cut off below a stated tolerance, so the
// entries sum to 1 less that tolerance at most; a head asked for with an
// Extent (process_odds.h) stops where its caller stops reading.
struct Distribution {
    std::int64_t unit = 1;
    std::vector<double> pmf;

    double total() const;
    double mean() const;
    // P(X <= value).
    double cdf(std::int64_t value) const;
    // The smallest value v with P(X <= v) >= q; the last value when the cut
    // tail keeps the sum below q.
    std::int64_t percentile(double q) const;
};

}  // namespace furnace::odds
