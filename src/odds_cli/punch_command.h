#pragma once

// furnace-odds punch: its options and its work.
#include <cstdint>
#include <vector>

#include "odds/prices.h"
#include "odds_cli/command.h"

namespace furnace::odds {

struct PunchOptions {
    Prices prices;  // from --prices
    Family family = Family::SevenHole;
    int holes = 0;
    std::vector<std::int64_t> boost;
    bool json = false;
    SampleOptions sample;
};

// Throws InvalidOption for more holes or boost counts than the piece has.
int runPunch(const PunchOptions& o, const Messages& tr);

}  // namespace furnace::odds
