#pragma once

// furnace-odds budget: its options and its work.
#include <cstdint>
#include <vector>

#include "model/catalogue.h"
#include "odds/prices.h"
#include "odds_report/messages.h"

namespace furnace::odds {

struct BudgetOptions {
    Prices prices;  // from --prices
    Family family = Family::SevenHole;
    int holes = 0;
    int level = 0;
    int streak = 0;
    int goalLevel = 10;
    int goalHoles = kMostHoles;  // all of them
    std::int64_t budget = 0;     // none given
    int chart = 10;              // points of the chart after the first
    std::vector<Family> spares;  // the pieces the profession has besides this one
    bool json = false;
};

// Throws InvalidOption for more holes than the piece takes.
int runBudget(const BudgetOptions& o, const Messages& tr);

}  // namespace furnace::odds
