#pragma once

#include <string>

#include "model/roll.h"
#include "model/state.h"

namespace furnace {

// Percent rolls below these raise a hidden grade.
inline constexpr float kProcessingHiddenChance = 25.0F;
inline constexpr float kPunchingFirstChance = 60.0F;
inline constexpr float kPunchingSecondChance = 30.0F;

// Raises a processing hidden grade by one on a roll below 25.
void jgchuyin(int& g, RandomSource& rng);

// The punching hidden-attribute roll after a successful punch of the current
// piece: 60 while it has none, 30 after; only the last two holes count.
void dkchuyin(SimState& s, RandomSource& rng);

// The two-line texts of a piece's hidden attributes at grade g >= 1.
std::string jgycsz_a(int n, int g);
std::string dkycsz_a(int n, int g);

}  // namespace furnace
