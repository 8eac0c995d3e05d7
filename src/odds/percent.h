#pragma once

// Chances, and the numbers they are made of, as every part of the program
// writes them.
#include <string>
#include <string_view>

#include "odds/chance.h"

namespace furnace::odds {

// A chance in percent, without the sign: rounded to the nearest at
// `decimals` places (at least two below 1 %), with more places where that
// would read 0 for a chance that is not nil or 100 for one that is not
// certain, up to four; past them "<0.0001" and ">99.9999". Nil and certain
// read "0" and "100".
std::string percentText(double chance, int decimals = 1);

// A chance worked out between bounds, with its sign, to 0.01 point
// ("54.99%"): with how far it may be off where that is more than half the
// last place (`plusMinus` between: "49.79% ± 0.014"), and as ">99.99%" or
// "<0.01%" where it lies within the last place of certain or nil.
std::string chanceText(const Chance& c, std::string_view plusMinus = "±");

// A number rounded to the nearest at `decimals` places, in plain decimal.
std::string fixedText(double value, int decimals);

}  // namespace furnace::odds
