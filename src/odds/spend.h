#pragma once

#include <cstddef>
#include <vector>

#include "odds/process_odds.h"

namespace furnace::odds {

// The stepping of a distribution stops a little inside the promise of
// kTailTolerance, so that rounding in the sums cannot push the missing mass
// past it.
inline constexpr double kCutOff = kTailTolerance / 10;

// Whether `entries` entries holding `reached` of the mass are all that a
// caller asking for a head wants.
bool headDone(const Extent& extent, double reached, std::size_t entries);

// The distribution of a per-attempt cost summed over the chain's way to its
// target: entry g is the chance of reaching the target having spent g.
// cost[i] is the cost of an attempt from state i, in whole units.
std::vector<double> spendPmf(const ProcessChain& chain, const std::vector<std::size_t>& cost,
                             const Extent& extent);

}  // namespace furnace::odds
