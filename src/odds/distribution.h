#pragma once

#include <cstdint>
#include <vector>

namespace furnace::odds {

// At most this much mass is missing from a distribution's entries.
inline constexpr double kTailTolerance = 1e-12;

// A distribution over whole multiples of `unit`: pmf[i] = P(X = i * unit).
// Mass beyond the last entry was cut off below a stated tolerance, so the
// entries sum to 1 less that tolerance at most; a head asked for with an
// Extent (below) stops where its caller stops reading.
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

// How far a distribution is stepped. By default until less than
// kTailTolerance of the mass is still on its way. A caller that reads only
// the head (percentiles up to `mass`, the cdf up to `through`) can stop as
// soon as the entries hold `mass` and reach the amount `through`: those
// entries are the whole distribution's, and the long tail is never stepped.
struct Extent {
    double mass = 1.0;
    std::int64_t through = 0;
};

}  // namespace furnace::odds
