#pragma once

#include <cstdint>
#include <string>

namespace furnace {

// A punching rate as the panel writes it: cgl x 100 with at most 15
// significant digits, no trailing zeros, no point when whole (0.8999 -> "89.99").
std::string formatPercentNumber(double cgl);

// A whole number held in a double, in plain decimal.
std::string formatWhole(double value);

// A number rounded to the nearest whole, with a comma between each group of
// three digits: "3,671,403".
std::string formatGrouped(double value);

// A sum of gold as Chinese players write it, rounded to the nearest coin:
// below 10 000 in plain coins ("9999 金币"), then in 万 (10^4) and from there
// in 亿 (10^8), with one decimal below 1000 of the unit and none from there
// ("367.1 万金币", "5000 万金币", "1.3 亿金币"). A figure that rounds up to
// 10 000 of a unit is written in the next one (1.0 亿金币, never 10000 万金币).
std::string formatChineseGold(double gold);

}  // namespace furnace
