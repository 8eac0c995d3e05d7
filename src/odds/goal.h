#pragma once

// The player's own question: the piece in hand, towards a goal, at their
// prices. Costs are the summary's estimate at those prices, in thousands of
// gold; a lost piece is replaced by a fresh one of its kind until one
// reaches the goal.
#include <span>
#include <vector>

#include "model/catalogue.h"
#include "odds/plan.h"
#include "odds/prices.h"
#include "odds/process_odds.h"

namespace furnace::odds {

// What the player aims for: a level and a number of holes.
struct Goal {
    int level = 10;
    int holes = kMostHoles;  // more than a piece can take means all of its holes
    friend bool operator==(const Goal&, const Goal&) = default;
};
int goalHoles(const Goal& g, Family f);

// A piece where it stands, with the player's streak correction.
struct PieceState {
    Family family = Family::SevenHole;
    int holes = 0;
    ProcessState process{0, 0};
    friend bool operator==(const PieceState&, const PieceState&) = default;
};

// The level the piece is worked to: the goal's, or the piece's own when it
// is already past it, since a replacement has to be as good as what was lost.
int targetLevel(const PieceState& s, const Goal& g);

enum class Order { PunchFirst, ProcessFirst };

// Fresh pieces of a family punched to `holes` holes with the cheapest plan
// at the prices, each lost one replaced.
struct FamilyPlan {
    BoostPlan boost;
    double costPerCompleted = 0;
    double loss = 0;  // the chance that one piece is lost on the way
};
FamilyPlan familyPlan(Family f, int holes, const Prices& prices);

// The counts for the holes a piece still needs (those it has get 0) and
// what they give it.
struct PiecePlan {
    BoostPlan boost;
    double loss = 0;   // that the piece is destroyed before it has the goal's holes
    double spend = 0;  // the expected cost of its own attempts
    // What a destruction costs: the fresh pieces punched to the goal's holes
    // in its place, and the processing that must be done again. Punching
    // first, that is this piece's level: exactly, the processing of a fresh
    // piece to the target less what this one still needs. Processing first,
    // the whole target, from the streak correction the processing leaves.
    double destructionCost = 0;
    // The expected cost of finishing the holes, a loss priced in; the plan
    // is the one that makes it least.
    double cost() const { return spend + loss * destructionCost; }
};

// A piece the profession still has, besides the one in hand.
struct SparePiece {
    Family family = Family::SevenHole;
    int holes = 0;
    friend bool operator==(const SparePiece&, const SparePiece&) = default;
};

// What the plans, the orders and the budget share for one piece and goal at
// one set of prices, worked out once.
class PieceOdds {
public:
    PieceOdds(const PieceState& state, const Goal& goal, const Prices& prices);

    const PieceState& state() const { return state_; }
    const Goal& goal() const { return goal_; }
    const Prices& prices() const { return prices_; }
    int holesToReach() const { return holes_; }
    int target() const { return target_; }

    const FamilyPlan& family() const { return family_; }
    // The plan of least expected cost for the holes, in each order.
    const PiecePlan& plan(Order order) const { return plans_[index(order)]; }
    // The expected cost of reaching the goal in each order, and the cheaper.
    double expectedCost(Order order) const;
    Order cheaperOrder() const;
    // The expected cost of the processing still to do on this piece.
    double processingCost() const { return processing_; }

    // The least-cost plan for the holes (in an order) under which the
    // chance of losing this piece and then every spare one before any
    // reaches the goal is at most `cap`.
    PiecePlan cappedPlan(Order order, std::span<const SparePiece> spares, double cap) const;

private:
    static std::size_t index(Order o) { return o == Order::PunchFirst ? 0 : 1; }
    PiecePlan planAgainst(const BoostPlan& boost, double destructionCost) const;

    PieceState state_;
    Goal goal_;
    Prices prices_;
    int holes_;
    int target_;
    FamilyPlan family_;
    PlanChoices choices_;
    double processing_ = 0;
    PiecePlan plans_[2];
};

// The same one question at a time.
PiecePlan planForPiece(const PieceState& state, const Goal& goal, const Prices& prices,
                       Order order = Order::PunchFirst);

// The chance that a piece lost with chance `loss` is lost and then every
// spare piece in turn, each punched by its family's plan towards the goal's
// holes: the game ends before any piece reaches the goal. A spare piece
// that already has the holes cannot be lost.
double gameOverChance(double loss, std::span<const SparePiece> spares, const Goal& goal,
                      const Prices& prices);

}  // namespace furnace::odds
