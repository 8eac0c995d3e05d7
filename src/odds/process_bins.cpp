/*
 * Steps Z through its stepper and sums the settled entries into bins of a fixed width. Calls go
 * start, then add for each step, then end, which trims the bins and records the mass left
 * unreached.
 */
#include "odds/process_bins.h"

#include <algorithm>

namespace furnace::odds {

void ProcessBins::start(std::size_t entriesABin) {
    steps.emplace(*chain, cost);
    bin = entriesABin;
    bins.clear();
    entries = 1;
    seen = 0;
    missing = 0;
}

void ProcessBins::add(std::span<const double> latest) {
    if (seen == 0) {
        bins.clear();
        bins.reserve(expected / bin + 1);
    }
    for (std::size_t i = latest.size(); i-- > 0;) {
        if (latest[i] != 0.0) {
            entries = seen + i + 1;
            break;
        }
    }
    for (std::size_t k = 0; k < latest.size();) {
        if (seen % bin == 0) bins.push_back(0.0);
        // A bin opens whenever seen reaches a multiple of the width, and it fills only up to that
        // boundary. With width 4, seen 6 and five entries, two go into the open bin and three into
        // a new one.
        const std::size_t end = std::min(latest.size(), k + bin - seen % bin);
        double sum = bins.back();
        for (; k < end; ++k, ++seen) sum += latest[k];
        bins.back() = sum;
    }
}

void ProcessBins::end() {
    bins.resize((entries + bin - 1) / bin);
    missing = std::max(0.0, 1.0 - steps->reached());
    steps.reset();
}

}  // namespace furnace::odds
