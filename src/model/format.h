#pragma once

#include <cstdint>
#include <string>

namespace furnace {

// A punching rate as the panel writes it: cgl x 100 with at most 15
// significant digits, no trailing zeros, no point when whole (0.8999 -> "89.99").
std::string formatPercentNumber(double cgl);

// A whole number held in a double, in plain decimal.
std::string formatWhole(double value);

}  // namespace furnace
