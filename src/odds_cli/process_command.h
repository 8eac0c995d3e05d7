#pragma once

// furnace-odds process: its options and its work.
#include "model/processing.h"
#include "odds/prices.h"
#include "odds_cli/command.h"

namespace furnace::odds {

struct ProcessOptions {
    Prices prices;  // from --prices
    int from = 0;
    int streak = 0;
    int to = kProcessingCap;
    bool json = false;
    SampleOptions sample;
};

int runProcess(const ProcessOptions& o, const Messages& tr);

}  // namespace furnace::odds
