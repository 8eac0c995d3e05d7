#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/processing.h"
#include "odds/distribution.h"
#include "odds/prices.h"
#include "odds/process_chain.h"

namespace furnace::odds {

struct ProcessMeans {
    double attempts = 0;
    double gold = 0;
    double stones = 0;
};

// Expected attempts, gold and 万年玄石 to the target, from the chain's linear system.
ProcessMeans processMeans(const ProcessChain& chain);
// Their estimated cost at the prices, in thousands of gold.
double meansCost(const ProcessMeans& m, const Prices& prices);

// The number of attempts to the target.
Distribution attemptsDistribution(const ProcessChain& chain, Extent extent = {});

// The gold and the 万年玄石 spent on the way, in steps of the greatest
// common divisor of the attempt costs.
Distribution goldDistribution(const ProcessChain& chain, Extent extent = {});
Distribution stonesDistribution(const ProcessChain& chain, Extent extent = {});

// hidden[g] for g = 1..5: the chance that the processing hidden grade,
// starting from `startGrade`, is at least g at some moment up to and
// including the attempt that reaches the target. hidden[0] is 1. One piece.
std::array<double, kMaxProcessingGrade + 1> hiddenGradeChances(const ProcessChain& chain, int startGrade = 0);

struct ProcessOdds {
    ProcessMeans means;
    Distribution attempts;
    Distribution gold;
    Distribution stones;
    std::array<double, kMaxProcessingGrade + 1> hidden{};
};

ProcessOdds processOdds(ProcessState start, int target);

// How lucky a session was: the shares of players who needed at most as
// much (P(X <= spent)), strictly more, and exactly as much.
struct Luck {
    double atMost;
    double more;
    double same;

    // The one luck figure the program shows: the share of players this one
    // did better than, counting half of those who needed exactly as much
    // (the mid-rank percentile). "比 X% 的玩家运气好".
    double luckierThan() const { return more + same / 2; }
};
Luck luckOf(const Distribution& d, std::int64_t spent);

}  // namespace furnace::odds
