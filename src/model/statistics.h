#pragma once

#include <cstdint>
#include <string>

#include "model/state.h"

namespace furnace {

inline constexpr std::int64_t kBoostWeight = 14;  // S per boost item

// What one material unit of a tier adds to W.
std::int64_t tierWeight(int tier);
// W: the material counters weighted by tier.
std::int64_t materialWeight(const SimState& s);
// S: 14 per boost item.
std::int64_t boostWeight(const SimState& s);

// The estimated total: W / 10 + ((gold / 1000 + stones / 5) + S), summed in
// exactly this order in double precision.
double estimatedCost(double w, double gold, double stones, double s);
// The estimate of everything a state has spent.
double estimatedCost(const SimState& s);
// The estimate rounded to the nearest integer, halves to even.
std::int64_t roundHalfEven(double e);

// The twelve-line consumption summary, lines joined by CR LF.
std::string summaryText(const SimState& s);

}  // namespace furnace
