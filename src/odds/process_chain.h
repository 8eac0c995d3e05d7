#pragma once

#include <vector>

namespace furnace::odds {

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

}  // namespace furnace::odds
