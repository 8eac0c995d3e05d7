/*
 * Statistics for the roll tests: p-values of the chi-square and normal distributions, a report on
 * uniformity and independence, and the exact odds of the game's comparisons. The chi-square
 * p-value comes from the regularised incomplete gamma, by series or by continued fraction
 * depending on its argument. The exact odds binary-search the 2^24 evenly spaced draws k / 2^24
 * for the end of the run that passes the comparison.
 */
#include "support/roll_stats.h"

#include <cmath>
#include <cstdint>

namespace furnace {
namespace {

constexpr double kSteps = 16777216.0;  // 2^24 draws

// Regularised incomplete gamma functions (series and continued fraction).
double lowerSeries(double a, double x) {
    // Sums x^n / (a(a+1)...(a+n)) until a term falls below 1e-15 of the sum, then scales by x^a
    // e^-x / Gamma(a), working in logarithms.
    double sum = 1.0 / a, term = sum;
    for (int n = 1; n < 100000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * 1e-15) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

double upperFraction(double a, double x) {
    const double tiny = 1e-300;
    // Lentz's method for the continued fraction of the upper function. tiny stands in for a zero
    // divisor, so a step cannot divide by zero.
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::abs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1.0) < 1e-15) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// The number of draws k / 2^24 (k = 0 .. 2^24 - 1) for which `pass` holds,
// when `pass` holds for a prefix of them.
template <class Pass>
double prefixShare(Pass pass) {
    // pass must hold on a prefix of the draws; otherwise the search lands on an arbitrary
    // boundary.
    std::int64_t lo = 0, hi = 1 << 24;  // pass(k) for k < lo; !pass(k) for k >= hi
    while (lo < hi) {
        const std::int64_t mid = (lo + hi) / 2;
        if (pass(static_cast<float>(static_cast<double>(mid) / kSteps))) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // The count of passing draws over 2^24. For example, chanceDrawBelow(0.5) passes exactly for k
    // < 2^23 and gives 0.5.
    return static_cast<double>(lo) / kSteps;
}

// Computes the percent roll as ThresholdSource computes it: a double product, rounded back to
// float.
float percentOf(float u) { return static_cast<float>(static_cast<double>(u) * 100.0); }

}  // namespace

double chiSquareUpperP(double x, double df) {
    const double a = df / 2, h = x / 2;
    if (h <= 0) return 1.0;
    // The series is used below a + 1, where it converges quickly; above that, the continued
    // fraction gives the upper tail directly.
    return h < a + 1 ? 1.0 - lowerSeries(a, h) : upperFraction(a, h);
}

double normalTwoSidedP(double z) { return std::erfc(std::abs(z) / std::sqrt(2.0)); }

double normalQuantileTwoSided(double alpha) {
    // The two-sided p falls as z grows, so bisection keeps it above alpha at lo and at or below
    // alpha at hi. After 200 halvings of [0, 40] the bracket has closed.
    double lo = 0, hi = 40;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (normalTwoSidedP(mid) > alpha ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

UniformityReport testUniformity(const std::vector<float>& draws, int bins, int lags) {
    UniformityReport r;
    const auto n = static_cast<double>(draws.size());
    std::vector<double> counts(static_cast<std::size_t>(bins));
    double mean = 0;
    for (const float u : draws) {
        // The bin is floor(u * bins), so every draw must be below 1; a draw of 1 would index one
        // past the last bin.
        counts[static_cast<std::size_t>(static_cast<double>(u) * bins)] += 1;
        mean += u;
    }
    mean /= n;
    const double expected = n / bins;
    for (const double c : counts) r.chiSquare += (c - expected) * (c - expected) / expected;
    r.chiSquareP = chiSquareUpperP(r.chiSquare, bins - 1);

    // Runs of draws on the same side of one half.
    double above = 0, runs = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const bool high = draws[i] >= 0.5F;
        above += high ? 1 : 0;
        if (i == 0 || high != (draws[i - 1] >= 0.5F)) runs += 1;
    }
    const double below = n - above;
    // Wald–Wolfowitz mean and variance of the number of runs, given how many draws lie above and
    // below one half.
    const double runsMean = 2 * above * below / n + 1;
    const double runsVar = 2 * above * below * (2 * above * below - n) / (n * n * (n - 1));
    r.runsZ = (runs - runsMean) / std::sqrt(runsVar);
    r.runsP = normalTwoSidedP(r.runsZ);

    double variance = 0;
    for (const float u : draws) variance += (u - mean) * (u - mean);
    for (int lag = 1; lag <= lags; ++lag) {
        double cov = 0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < draws.size(); ++i) {
            cov += (draws[i] - mean) * (draws[i + static_cast<std::size_t>(lag)] - mean);
        }
        // Lag autocorrelation times sqrt(n), which is roughly standard normal when the draws are
        // independent.
        const double z = cov / variance * std::sqrt(n);
        r.lagZ.push_back(z);
        r.lagP.push_back(normalTwoSidedP(z));
    }
    return r;
}

double chanceRollAtMost(int threshold) {
    // Processing passes when the roll is at most the threshold; the other percent checks pass only
    // when the roll is strictly below it.
    return prefixShare([threshold](float u) { return percentOf(u) <= static_cast<float>(threshold); });
}

double chanceRollBelow(float percent) {
    return prefixShare([percent](float u) { return percentOf(u) < percent; });
}

double chanceDrawBelow(double rate) {
    const auto r = static_cast<float>(rate);
    return prefixShare([r](float u) { return u < r; });
}

}  // namespace furnace
