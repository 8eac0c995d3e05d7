#pragma once

#include <vector>

namespace furnace {

// P(X >= x) for a chi-square variable with df degrees of freedom.
double chiSquareUpperP(double x, double df);
// P(|Z| >= |z|) for a standard normal Z.
double normalTwoSidedP(double z);
// The z with P(|Z| >= z) = alpha.
double normalQuantileTwoSided(double alpha);

// Tests of uniformity and independence on draws in [0, 1).
struct UniformityReport {
    double chiSquare = 0, chiSquareP = 0;  // equal bins
    double runsZ = 0, runsP = 0;           // runs above and below one half
    std::vector<double> lagZ, lagP;        // serial correlation at lags 1..n
};
UniformityReport testUniformity(const std::vector<float>& draws, int bins, int lags);

// Exact chances of the game's comparisons when a draw is k / 2^24, as the
// game's sources make them.
double chanceRollAtMost(int threshold);  // percent roll <= threshold (processing)
double chanceRollBelow(float percent);   // percent roll < percent (hidden, destruction)
double chanceDrawBelow(double rate);     // draw < the rate in single precision (punching)

}  // namespace furnace
