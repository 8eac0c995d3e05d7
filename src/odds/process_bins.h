#pragma once

// The processing total Z of one fate of the piece (budget.h), binned as it
// is stepped: all the sums over it read bins of a few entries, not entries.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "odds/process_chain.h"
#include "odds/spend.h"

namespace furnace::odds {

struct ProcessBins {
    std::optional<ProcessChain> chain;  // none when nothing is left to process
    std::vector<std::size_t> cost;      // of an attempt from each state, in entries
    std::optional<SpendStepper> steps;  // while it is being stepped
    std::size_t bin = 1;                // entries a bin
    std::vector<double> bins{1.0};
    std::size_t entries = 1;   // through the last that is not 0
    std::size_t seen = 0;      // entries stepped so far
    std::size_t expected = 0;  // about how many there will be, to make room once
    double missing = 0;        // the mass beyond the entries

    // Steps Z from the start, to be binned anew in bins of `entriesABin`.
    void start(std::size_t entriesABin);
    // Bins the entries the last step settled.
    void add(std::span<const double> latest);
    // Done stepping: bins past the last entry that is not 0 dropped.
    void end();
};

}  // namespace furnace::odds
