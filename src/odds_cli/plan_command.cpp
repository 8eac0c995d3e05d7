// furnace-odds plan: the best boost items per hole for a goal.
#include "odds_cli/plan_command.h"

#include <cstdio>
#include <string>

#include "odds/percent.h"
#include "odds/plan.h"
#include "odds/punch_odds.h"
#include "odds_cli/json.h"
#include "odds_cli/prices_option.h"

namespace furnace::odds {

// The names that --goal accepts through namedValue, and the goal value in the JSON.
std::string_view goalKey(PlanGoal g) {
    switch (g) {
        case PlanGoal::Cost:
            return "cost";
        case PlanGoal::Safety:
            return "safety";
        case PlanGoal::Capped:
            return "capped";
    }
    // Reached only for a value outside the enum, which gets the empty key.
    return "";
}

namespace {

// Capped breaks out of the switch to the cappedPlan call after it, so any goal value the switch
// does not name also gets cappedPlan.
Plan bestPlan(const PlanOptions& o) {
    switch (o.goal) {
        case PlanGoal::Cost:
            return cheapestPlan(o.family, o.prices);
        case PlanGoal::Safety:
            return safestPlan(o.family, o.prices);
        case PlanGoal::Capped:
            break;
    }
    return cappedPlan(o.family, o.cap, o.prices);
}

// Same layout as bestPlan: the capped text is also the fallback for any goal the switch does not
// name.
const char* goalText(PlanGoal g, const Messages& tr) {
    switch (g) {
        case PlanGoal::Cost:
            return tr("least estimated cost per completed piece");
        case PlanGoal::Safety:
            return tr("no failure can destroy the piece");
        case PlanGoal::Capped:
            break;
    }
    return tr("least cost with the chance of losing a piece capped");
}

void printPlanJson(const PlanOptions& o, const Plan& plan, const PunchOdds& odds) {
    Json j = {{"family", familyKey(o.family)}, {"goal", goalKey(o.goal)}, {"prices", pricesJson(o.prices)}};
    // risk_cap is written only for the capped goal, the only goal for which runPlan requires a
    // cap.
    if (o.goal == PlanGoal::Capped) j["risk_cap"] = o.cap;
    j["boost"] = plan.boost;
    j["loss_chance"] = plan.figures.loss;
    addPunchFigures(j, odds);
    // alternatives is always present, as an empty array when the plan has none.
    Json& alternatives = j["alternatives"] = Json::array();
    for (const Alternative& a : plan.alternatives) {
        alternatives.push_back({{"hole", a.hole},
                                {"boost", a.boosts},
                                {"cost_per_completed", a.figures.costPerCompleted},
                                {"loss_chance", a.figures.loss}});
    }
    printJson(j);
}

void printAlternatives(const Plan& plan, const Messages& tr) {
    std::printf("%s", tr("\nNearest alternatives (one hole changed):\n"));
    using Align = TextTable::Align;
    // Four columns with their widths; only the first is given an alignment.
    TextTable table({{6, Align::Left}, {8}, {20}, {14}});
    table.row({tr("hole"), tr("boosts"), tr("cost per completed"), tr("loss chance")});
    for (const Alternative& a : plan.alternatives) {
        table.row({std::to_string(a.hole), std::to_string(a.boosts), costText(a.figures.costPerCompleted, tr),
                   percentText(a.figures.loss, 4) + "%"});
    }
    std::printf("%s", table.text().c_str());
}

}  // namespace

int runPlan(const PlanOptions& o, const Messages& tr) {
    const Family f = o.family;
    const bool capped = o.goal == PlanGoal::Capped;
    // cap defaults to -1, and fractionBetween refuses anything below 0, so a negative cap means
    // --risk-cap was not given.
    if (capped && o.cap < 0) throw MissingOption(tr("--risk-cap is required by --goal capped"));
    const Plan plan = bestPlan(o);
    // The same 0 and plan.boost are passed to printPunchFigures below, so the figures it prints
    // belong to these odds.
    const PunchOdds odds = punchOdds(f, 0, plan.boost, o.prices);
    if (o.json) {
        printPlanJson(o, plan, odds);
        return 0;
    }
    std::printf(tr("Boost plan for a %s: %s"), familyName(f, tr), goalText(o.goal, tr));
    // o.cap is a share from 0 to 1, and percentText writes it as a percentage.
    if (capped) std::printf(tr(" at %s%%"), percentText(o.cap, 2).c_str());
    std::printf("\n%s", pricesLine(o.prices, tr).c_str());
    std::printf(tr("\nBoost items per hole: %s\n"), planText(plan.boost).c_str());
    std::printf(tr("Chance of losing at least one piece: %s%%\n\n"),
                percentText(plan.figures.loss, 4).c_str());
    printPunchFigures(f, 0, plan.boost, odds, o.prices, tr);
    // The alternatives are printed last, after the plan's own figures.
    printAlternatives(plan, tr);
    return 0;
}

}  // namespace furnace::odds
