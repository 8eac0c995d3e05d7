#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/processing.h"
#include "odds/distribution.h"
#include "odds/prices.h"

namespace furnace::odds {

// At most this much mass is missing from a distribution's entries.
inline constexpr double kTailTolerance = 1e-12;

struct ProcessState {
    int level;
    int streak;
    friend bool operator==(const ProcessState&, const ProcessState&) = default;
};

// Processing from one state towards a target level as an absorbing Markov
// chain over (level, streak correction). Only the states reachable from the
// start are kept; the correction stays bounded because a threshold of 100 or
// more always succeeds and one below 0 always fails, and either outcome
// restarts the run at +-5.
//
// With more than one piece, each piece that reaches the target is followed
// by a fresh one from +0, processed with the streak correction the last
// attempt left (the correction belongs to the player, not to the piece),
// and the target is reached when the last piece reaches it.
class ProcessChain {
public:
    // Index of the target, the one absorbing state.
    static constexpr int kTarget = -1;

    ProcessChain(ProcessState start, int target, int pieces = 1);

    int size() const { return static_cast<int>(states_.size()); }
    int target() const { return target_; }
    int pieces() const { return pieces_; }
    // Index of the start state, or kTarget when the start is at or past the target.
    int start() const { return start_; }
    const ProcessState& state(int i) const { return states_[idx(i)]; }
    // Chance that an attempt from state i succeeds: the roll is treated as
    // continuous, so a threshold t succeeds with clamp(t, 0, 100) / 100.
    double success(int i) const { return success_[idx(i)]; }
    int onSuccess(int i) const { return onSuccess_[idx(i)]; }
    int onFailure(int i) const { return onFailure_[idx(i)]; }

private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }

    int target_;
    int pieces_;
    int start_ = kTarget;
    std::vector<ProcessState> states_;
    std::vector<double> success_;
    std::vector<int> onSuccess_;
    std::vector<int> onFailure_;
};

struct ProcessMeans {
    double attempts = 0;
    double gold = 0;
    double stones = 0;
};

// Expected attempts, gold and 万年玄石 to the target, from the chain's linear system.
ProcessMeans processMeans(const ProcessChain& chain);
// Their estimated cost at the prices, in thousands of gold.
double meansCost(const ProcessMeans& m, const Prices& prices);

// How far a distribution is stepped. By default until less than
// kTailTolerance of the mass is still on its way. A caller that reads only
// the head (percentiles up to `mass`, the cdf up to `through`) can stop as
// soon as the entries hold `mass` and reach the amount `through`: those
// entries are the whole distribution's, and the long tail is never stepped.
struct Extent {
    double mass = 1.0;
    std::int64_t through = 0;
};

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
