#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "advisor/input.h"
#include "model/catalogue.h"
#include "model/processing.h"
#include "odds/goal.h"
#include "odds/punch_odds.h"

namespace furnace::advisor {

// A quantity to a target: its mean, median and 90th percentile.
struct Spread {
    double mean = 0;
    std::int64_t median = 0;
    std::int64_t p90 = 0;
    friend bool operator==(const Spread&, const Spread&) = default;
};

// From the current level and streak correction to one target level.
struct TargetFigures {
    int target = 0;
    Spread attempts, gold, stones;
    friend bool operator==(const TargetFigures&, const TargetFigures&) = default;
};

struct ProcessingFigures {
    double chance = 0;  // of this attempt: the threshold clipped to 0..100, as a fraction
    int gold = 0;       // this attempt's cost
    int stones = 0;
    std::vector<TargetFigures> targets;  // +10 and +15, those not reached yet
    // hidden[g]: the chance that the processing hidden grade reaches g or more
    // on the way to +15 (1 for the grades the piece has); only below +15.
    std::optional<std::array<double, kMaxProcessingGrade + 1>> hidden;
    friend bool operator==(const ProcessingFigures&, const ProcessingFigures&) = default;
};

// One quantity on the way from (level, streak) to a target.
enum class Quantity { Attempts, Gold, Stones };

// The spread of one quantity to one target: a part of the processing
// figures, so that they can be worked out a part at a time (the page does
// so a task each, none of them long on a phone's processor).
Spread spreadTo(int level, int streak, int target, Quantity q);

// The processing figures, each spread taken from `spread(target, quantity)`
// (by default worked out here).
using SpreadOf = std::function<Spread(int target, Quantity q)>;
ProcessingFigures processingFigures(int level, int streak, int grade, const SpreadOf& spread = {});

struct PunchingFigures {
    int hole = 0;        // the next hole, 0 when the piece is full
    odds::HoleOdds now;  // the next hole with the boost items placed now
    // The plan the advisor suggests for this piece: its count on the next
    // hole, that hole's figures with it, the chance of completing this
    // piece with the plan, the expected cost of finishing its holes (a loss
    // priced in) and what a destruction of it costs, in thousands of gold.
    odds::BoostPlan plan;
    std::int64_t suggested = 0;
    odds::HoleOdds planned;
    double completion = 0;
    double spend = 0;  // of this piece's own attempts
    double finishCost = 0;
    double destructionCost = 0;
    // The chance that this piece and then every spare one is lost before
    // one has the goal's holes, with the plan.
    double gameOver = 0;
};

// The punching figures for the next hole from `odds`' piece, following
// `plan` (one of odds' plans, punching first).
PunchingFigures punchingFigures(const odds::PieceOdds& odds, std::int64_t boosts, const odds::PiecePlan& plan,
                                double gameOver);

// The piece in hand towards the player's goal, at their prices.
struct GoalFigures {
    int holes = 0;         // the goal's holes for this piece
    int target = 0;        // the level it is worked to
    bool reached = false;  // it has both already
    odds::Order cheaper = odds::Order::PunchFirst;
    double expectedCost = 0;  // in the cheaper order, thousands of gold
    // What the other order costs more, in thousands; 0 when only levels or
    // only holes remain.
    double saving = 0;
};
GoalFigures goalFigures(const odds::PieceOdds& odds);

// The piece's attempts to first reach its best level against the exact
// distribution of that number from where it started.
struct LuckFigures {
    // The share of players this one did better than, half of those who
    // needed exactly as many counted (odds::Luck::luckierThan).
    double luckierThan = 0;
    bool everyoneAlike = false;  // every player needs the same
    // The distribution in bars of equal width, bar k holding the attempts
    // k * barWidth .. (k + 1) * barWidth - 1, on past its 99th percentile
    // and the player's count.
    std::int64_t barWidth = 1;
    std::vector<double> bars;
};

// Nothing when the record shows no progress past the start.
std::optional<LuckFigures> luckFigures(const ProcessingHistory& r);

}  // namespace furnace::advisor
