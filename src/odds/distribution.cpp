/*
 * Summary figures of a Distribution, each computed by walking pmf from index 0, where entry i
 * stands for the amount i * unit.
 */
#include "odds/distribution.h"

namespace furnace::odds {

double Distribution::total() const {
    double s = 0;
    for (const double p : pmf) s += p;
    return s;
}

double Distribution::mean() const {
    double s = 0;
    for (std::size_t i = 0; i < pmf.size(); ++i) s += static_cast<double>(i) * pmf[i];
    return s * static_cast<double>(unit);
}

double Distribution::cdf(std::int64_t value) const {
    if (value < 0) return 0;
    // Integer division puts a value that lies between grid points on the entry below it: with unit
    // 5, a value of 12 reads entries 0 through 2.
    const auto last = static_cast<std::size_t>(value / unit);
    double s = 0;
    for (std::size_t i = 0; i < pmf.size() && i <= last; ++i) s += pmf[i];
    return s;
}

std::int64_t Distribution::percentile(double q) const {
    double s = 0;
    for (std::size_t i = 0; i < pmf.size(); ++i) {
        s += pmf[i];
        if (s >= q) return static_cast<std::int64_t>(i) * unit;
    }
    return pmf.empty() ? 0 : static_cast<std::int64_t>(pmf.size() - 1) * unit;
}

}  // namespace furnace::odds
