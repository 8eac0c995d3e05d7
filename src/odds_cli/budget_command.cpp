// furnace-odds budget: the chance of reaching a goal within a budget, from
// any state, at the player's prices.
#include "odds_cli/budget_command.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "odds/budget_figures.h"
#include "odds/goal.h"
#include "odds/percent.h"
#include "odds_cli/command.h"
#include "odds_cli/json.h"
#include "odds_cli/prices_option.h"

namespace furnace::odds {
namespace {

// Game over needs at least one spare piece; the caps the advisor offers.
constexpr double kCaps[] = {0.10, 0.01};

// The JSON value written under "order".
std::string_view orderKey(Order o) { return o == Order::PunchFirst ? "punch_first" : "process_first"; }

// How far a chance may be off, in a terminal's characters.
constexpr std::string_view kPlusMinus = "+-";

// One cap from kCaps together with the plan that cappedPlan chooses for it.
struct Capped {
    double cap;
    PiecePlan plan;
};

// The spare families, the game-over chance with them and a plan for each cap. When pieces is empty
// no spares were given: the capped plans are left empty, gameOver stays 0, and both printers skip
// the section.
struct Spares {
    std::vector<SparePiece> pieces;
    double gameOver = 0;
    std::vector<Capped> capped;
};

// Prints the same figures as printBudgetText as one JSON object, keyed so that a caller need not
// parse text.
void printBudgetJson(const BudgetOptions& o, const PieceOdds& odds, const BudgetFigures& f,
                     const Spares& spares) {
    const PiecePlan& plan = odds.plan(f.order);
    Json j = {{"family", familyKey(o.family)},
              {"holes", o.holes},
              {"level", o.level},
              {"streak", o.streak},
              {"goal_level", o.goalLevel},
              {"goal_holes", odds.holesToReach()},
              {"target_level", odds.target()},
              {"prices", pricesJson(o.prices)}};
    j["order"] = orderKey(f.order);
    j["other_order_costs_more_gold"] = f.otherOrderCostsMore;
    j["boost"] = plan.boost;
    j["loss_chance"] = plan.loss;
    // destructionCost and the capped plans' costs are multiplied by 1000 here, while
    // f.expectedGold is written as it stands.
    j["destruction_gold"] = 1000 * plan.destructionCost;
    j["expected_gold"] = f.expectedGold;
    // Budget fields appear only when a budget above zero was given; the within-budget chance
    // carries its error as well.
    if (o.budget > 0) {
        j["budget"] = o.budget;
        j["chance_within_budget"] = {{"value", f.withinBudget.value()}, {"error", f.withinBudget.error()}};
    }
    j["budget_for_50"] = f.for50;
    j["budget_for_90"] = f.for90;
    Json& chart = j["chart"] = Json::array();
    for (const BudgetPoint& p : f.chart)
        chart.push_back({{"budget", p.budget}, {"chance", p.chance.value()}});
    if (!spares.pieces.empty()) {
        j["game_over_chance"] = spares.gameOver;
        Json& capped = j["game_over_capped"] = Json::array();
        for (const Capped& c : spares.capped) {
            capped.push_back({{"cap", c.cap},
                              {"boost", c.plan.boost},
                              {"expected_gold", 1000 * (odds.processingCost() + c.plan.cost())}});
        }
    }
    printJson(j);
}

// Prints the text report, with every message passed through tr.
void printBudgetText(const BudgetOptions& o, const PieceOdds& odds, const BudgetFigures& f,
                     const Spares& spares, const Messages& tr) {
    std::printf(tr("Reaching +%d with %d holes on a %s at +%d (streak correction %+d) with %d holes\n"),
                odds.target(), odds.holesToReach(), familyName(o.family, tr), o.level, o.streak, o.holes);
    std::printf("%s\n", pricesLine(o.prices, tr).c_str());
    const PiecePlan& plan = odds.plan(f.order);
    // The order advice, boost plan and destruction cost matter only while the piece still lacks
    // holes, so they are left out once it has enough.
    if (odds.state().holes < odds.holesToReach()) {
        // The saving line appears only when the other order really costs more.
        if (f.otherOrderCostsMore > 0) {
            std::printf(f.order == Order::PunchFirst
                            ? tr("Punch first, then process: that saves about %s.\n")
                            : tr("Process first, then punch: that saves about %s.\n"),
                        goldText(f.otherOrderCostsMore, tr).c_str());
        }
        std::printf(tr("Boost items per hole for this piece: %s; it is lost with %s%%\n"),
                    planText(plan.boost).c_str(), percentText(plan.loss, 2).c_str());
        std::printf(tr("A destruction of this piece costs about %s\n"),
                    costText(plan.destructionCost, tr).c_str());
    }
    if (!spares.pieces.empty()) {
        std::printf(tr("Chance that every piece is lost before one reaches the goal: %s%%\n"),
                    percentText(spares.gameOver, 2).c_str());
        for (const Capped& c : spares.capped) {
            std::printf(tr("  at most %s%%: boost items %s, expected cost about %s\n"),
                        percentText(c.cap, 0).c_str(), planText(c.plan.boost).c_str(),
                        costText(odds.processingCost() + c.plan.cost(), tr).c_str());
        }
    }
    std::printf(tr("Expected cost of the goal: about %s\n"), goldText(f.expectedGold, tr).c_str());
    if (o.budget > 0) {
        std::printf(tr("Chance within %s: %s\n"), goldText(static_cast<double>(o.budget), tr).c_str(),
                    chanceText(f.withinBudget, kPlusMinus).c_str());
    }
    // Both budget lines are always printed, even without --budget.
    std::printf(tr("Budget for a 50%% chance: %s\n"), goldText(static_cast<double>(f.for50), tr).c_str());
    std::printf(tr("Budget for a 90%% chance: %s\n"), goldText(static_cast<double>(f.for90), tr).c_str());
    std::printf("%s", tr("\nChance by budget:\n"));
    // Two columns 16 and 18 wide, indented by two spaces when printed.
    TextTable table({{16}, {18}});
    table.row({tr("budget"), tr("chance")});
    for (const BudgetPoint& p : f.chart)
        table.row({goldText(static_cast<double>(p.budget), tr), chanceText(p.chance, kPlusMinus)});
    std::printf("%s", table.text("  ").c_str());
}

}  // namespace

// Checks the options, builds the odds and figures, adds the spare-piece figures when spares are
// given, prints JSON or text and returns 0; bad input throws InvalidOption instead.
int runBudget(const BudgetOptions& o, const Messages& tr) {
    // Holes above the family's limit are refused before any odds are built.
    if (o.holes > familyHoleLimit(o.family))
        throw InvalidOption("--holes", tr("more than the piece's hole limit"));
    const Goal goal{o.goalLevel, o.goalHoles};
    const PieceOdds odds({o.family, o.holes, {o.level, o.streak}}, goal, o.prices);
    const std::optional<BudgetFigures> figures = budgetFigures(odds, o.budget, o.chart);
    // budgetFigures returns no value when the sums run too long, which is reported as a fault in
    // the prices.
    if (!figures) {
        throw InvalidOption("--prices",
                            tr("at these prices the sums of gold run too long to work out exactly (a "
                               "万年玄石 price that is a multiple of 10, and prices within about fifty "
                               "times the built-in ones, keep them short)"));
    }
    const BudgetFigures& f = *figures;
    Spares spares;
    // Each family listed as a spare becomes a SparePiece with 0 as its second member.
    for (const Family s : o.spares) spares.pieces.push_back({s, 0});
    if (!spares.pieces.empty()) {
        // The game-over chance takes the loss chance of the plan for the order the figures chose.
        spares.gameOver = gameOverChance(odds.plan(f.order).loss, spares.pieces, goal, o.prices);
        // One capped plan for each cap, 10% and then 1%, in that order in the output.
        for (const double cap : kCaps)
            spares.capped.push_back({cap, odds.cappedPlan(f.order, spares.pieces, cap)});
    }
    if (o.json) {
        printBudgetJson(o, odds, f, spares);
    } else {
        printBudgetText(o, odds, f, spares, tr);
    }
    return 0;
}

}  // namespace furnace::odds
