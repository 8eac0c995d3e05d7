#pragma once

// furnace-odds plan: its options and its work.
#include <array>
#include <string_view>

#include "odds/prices.h"
#include "odds_cli/command.h"

namespace furnace::odds {

enum class PlanGoal { Cost, Safety, Capped };
inline constexpr std::array kGoals = {PlanGoal::Cost, PlanGoal::Safety, PlanGoal::Capped};

std::string_view goalKey(PlanGoal g);  // cost, safety, capped

struct PlanOptions {
    Prices prices;  // from --prices
    Family family = Family::SevenHole;
    PlanGoal goal = PlanGoal::Cost;
    double cap = -1;  // none given
    bool json = false;
};

// Throws MissingOption for the capped goal without a cap.
int runPlan(const PlanOptions& o, const Messages& tr);

}  // namespace furnace::odds
