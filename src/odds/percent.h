#pragma once

// Chances, and the numbers they are made of, as every part of the program
// writes them.
#include <string>

namespace furnace::odds {

// A chance in percent, without the sign: rounded to the nearest at
// `decimals` places (at least two below 1 %), with more places where that
// would read 0 for a chance that is not nil or 100 for one that is not
// certain, up to four; past them "<0.0001" and ">99.9999". Nil and certain
// read "0" and "100".
std::string percentText(double chance, int decimals = 1);

// A number rounded to the nearest at `decimals` places, in plain decimal.
std::string fixedText(double value, int decimals);

}  // namespace furnace::odds
