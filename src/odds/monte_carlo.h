#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/catalogue.h"
#include "model/processing.h"
#include "model/roll.h"
#include "odds/goal.h"
#include "odds/prices.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"

namespace furnace::odds {

// What one processing run from a start state to a target spent and saw.
struct ProcessRun {
    std::int64_t attempts = 0;
    std::int64_t gold = 0;
    std::int64_t stones = 0;
    int topGrade = 0;  // highest processing hidden grade on the way
    friend bool operator==(const ProcessRun&, const ProcessRun&) = default;
};

// One run through the model's own attempt, on a piece at the start state.
ProcessRun processRunWithModel(ProcessState start, int target, RandomSource& rng);

// The same run without the state and the virtual draw. The states
// reachable from the start are laid out once as a table built from the
// model's rules, and each roll is decided by comparing the generator's top
// 24 bits with the number of draws that pass, counted through the model's
// own roll. Fed the same generator it takes the same draws in the same
// order as processRunWithModel, and gives the same runs.
class FastProcessRunner {
public:
    FastProcessRunner(ProcessState start, int target);
    ProcessRun run(Xoshiro256& gen) const;

private:
    struct Node {
        std::uint32_t pass;  // draws below this succeed
        int up;              // next node on success, -1 at the target
        int down;            // next node on failure
        int gold;
        int stones;
        bool upRollsHidden;
        bool downRollsHidden;
    };
    std::vector<Node> nodes_;
    std::uint32_t hiddenBelow_ = 0;  // draws below this raise the grade
};

// A mean with its standard error.
struct Estimate {
    double mean = 0;
    double stderror = 0;
};

struct ProcessSample {
    std::int64_t runs = 0;
    Estimate attempts, gold, stones;
    std::array<Estimate, kMaxProcessingGrade + 1> hidden{};
    std::vector<std::int64_t> attemptsByRun;  // only when asked for
    std::vector<std::int64_t> goldByRun;
};

// Splits `runs` over `threads` threads, each with its own generator seeded
// from `seed` and its index, so the same arguments give the same result.
ProcessSample sampleProcess(ProcessState start, int target, std::int64_t runs, int threads,
                            std::uint64_t seed, bool keepRuns = false);

struct PunchRun {
    std::int64_t attempts = 0;
    std::int64_t pieces = 0;  // pieces used until one was complete
    double firstPieceCost = 0;
    double cost = 0;  // estimated cost (at the prices) until one piece was complete
    bool firstFull = false;
    int destroyedAtHole = 0;  // hole of the first piece's loss, 0 if none
};

// Punches pieces of the family through the model's attempt until one is
// full: the first from `holes` holes, replacements from none.
PunchRun punchRunWithModel(Family f, int holes, const BoostPlan& plan, RandomSource& rng,
                           const Prices& prices = {});

struct PunchSample {
    std::int64_t runs = 0;
    Estimate full, firstPieceCost, pieces, costPerCompleted, attempts;
    std::vector<Estimate> destroyedAt;
};

PunchSample samplePunch(Family f, int holes, const BoostPlan& plan, std::int64_t runs, int threads,
                        std::uint64_t seed, const Prices& prices = {});

// How a player goes for a goal: in which order, with which counts on this
// piece's holes, and with which on the fresh pieces that replace it.
struct GoalPolicy {
    PieceState state;
    int holes = 0;   // the goal's holes for this piece
    int target = 0;  // the level it is processed to
    Order order = Order::PunchFirst;
    BoostPlan own;
    BoostPlan family;
};
// The policy of least expected cost.
GoalPolicy policyOf(const PieceOdds& odds);

struct GoalRun {
    std::int64_t gold = 0;  // everything consumed, priced
    bool lost = false;      // the piece was destroyed
};

// One player through the model's own attempts, the piece's consumption
// counters priced at the end.
GoalRun goalRunWithModel(const GoalPolicy& policy, const Prices& prices, RandomSource& rng);

struct GoalSample {
    std::int64_t runs = 0;
    Estimate gold, lost;
    std::vector<std::int64_t> goldByRun;
};
GoalSample sampleGoal(const GoalPolicy& policy, const Prices& prices, std::int64_t runs, int threads,
                      std::uint64_t seed);

}  // namespace furnace::odds
