#pragma once

// The three families by letter, so that tables of cases stay narrow.
#include "model/catalogue.h"

namespace furnace::letters {

inline constexpr Family A = Family::SevenHole;
inline constexpr Family B = Family::Helmet;
inline constexpr Family C = Family::ShoeShield;

}  // namespace furnace::letters
