/*
 * Prints the translated heading above Monte Carlo figures: the run count, the seed and the thread
 * count.
 */
#include "odds_cli/command.h"

#include <cstdio>

namespace furnace::odds {

void printSampleHeading(std::int64_t runs, const SampleOptions& o, const Messages& tr) {
    std::printf(tr("\nMonte Carlo, %lld runs (seed %llu, %d threads), mean +- standard error:\n"),
                static_cast<long long>(runs), static_cast<unsigned long long>(o.seed), o.threads);
}

}  // namespace furnace::odds
