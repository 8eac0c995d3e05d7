#pragma once

// JSON for scripts, in the files of the commands that write it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "odds/monte_carlo.h"
#include "odds/prices.h"
#include "odds/punch_odds.h"
#include "odds_cli/command.h"

namespace furnace::odds {

// Keys stay in the order the command writes them.
using Json = nlohmann::ordered_json;

// Compact text of `j`. Fractions are written with 17 significant digits
// (non-finite ones as null), as this command always has: scripts compare
// the figures as text. Everything else is the library's own output.
std::string jsonText(const Json& j);
void printJson(const Json& j);

// The "monte_carlo" object: how the sample was drawn, then its estimates.
Json sampleJson(std::int64_t runs, const SampleOptions& o);
Json estimateJson(const Estimate& e);

// The prices used, in gold.
Json pricesJson(const Prices& p);

// The figures of a punching plan, for punch and plan.
void addPunchFigures(Json& j, const PunchOdds& o);

}  // namespace furnace::odds
