#pragma once

// A way through the processing chain, for the odds suites' tables of cases.
#include <ostream>

#include "odds/process_odds.h"

namespace furnace::odds {

struct Journey {
    ProcessState from;
    int to;
};

inline void PrintTo(const Journey& j, std::ostream* os) {
    *os << "+" << j.from.level << " streak " << j.from.streak << " to +" << j.to;
}

}  // namespace furnace::odds
