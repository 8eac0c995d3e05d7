#pragma once

namespace furnace::odds {

// A chance is exact enough when its bounds lie at most this far either side
// of it: 0.005 point, half the last place it is written to (0.01 point).
inline constexpr double kPromisedError = 5e-5;

// A chance with the bounds it was worked out between.
struct Chance {
    double low = 0;
    double high = 0;
    double value() const { return (low + high) / 2; }
    double error() const { return (high - low) / 2; }
};

}  // namespace furnace::odds
