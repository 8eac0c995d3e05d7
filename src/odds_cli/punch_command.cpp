// furnace-odds punch: the chance of completing a piece's holes and its cost;
// also the figures plan shows for the plan it picks.
#include "odds_cli/punch_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "odds/monte_carlo.h"
#include "odds/percent.h"
#include "odds/punch_odds.h"
#include "odds_cli/json.h"
#include "odds_cli/prices_option.h"

namespace furnace::odds {
namespace {

// --boost with a count for every hole of the piece; holes it leaves out get none.
BoostPlan boostPlan(const PunchOptions& o, const Messages& tr) {
    // Both checks run before any odds are computed, so options that exceed the family's hole limit
    // stop the command with InvalidOption and nothing is printed.
    const int limit = familyHoleLimit(o.family);
    if (o.holes > limit) throw InvalidOption("--holes", tr("more than the piece's hole limit"));
    if (static_cast<int>(o.boost.size()) > limit) {
        throw InvalidOption("--boost", tr("more counts than the piece has holes"));
    }
    // Counts are taken in order from hole 1; resize pads the rest with zeros, so with a limit of
    // 4, --boost 0,2 becomes 0,2,0,0, the plan every later call indexes by hole.
    BoostPlan plan(o.boost.begin(), o.boost.end());
    plan.resize(static_cast<std::size_t>(limit), 0);
    return plan;
}

// The options as read, the padded plan and the prices, followed by the exact figures through
// addPunchFigures, so the punch command writes the same keys as any other caller of that function.
void printPunchJson(const PunchOptions& o, const BoostPlan& plan, const PunchOdds& odds,
                    const std::optional<PunchSample>& mc) {
    Json j = {{"family", familyKey(o.family)},
              {"holes", o.holes},
              {"boost", plan},
              {"prices", pricesJson(o.prices)}};
    addPunchFigures(j, odds);
    // The "monte_carlo" object appears only when a sample was run; its four estimates mirror the
    // exact p_full, expected_cost, pieces_per_completed and cost_per_completed.
    if (mc) {
        Json& m = j["monte_carlo"] = sampleJson(mc->runs, o.sample);
        m["p_full"] = estimateJson(mc->full);
        m["expected_cost"] = estimateJson(mc->firstPieceCost);
        m["pieces_per_completed"] = estimateJson(mc->pieces);
        m["cost_per_completed"] = estimateJson(mc->costPerCompleted);
    }
    printJson(j);
}

// The chance's standard error is a fraction, so it is scaled by 100 to sit beside the percent that
// percentText prints; costs and their errors are in thousands of gold and both pass through
// costText.
void printPunchSample(const PunchSample& mc, const SampleOptions& o, const Messages& tr) {
    printSampleHeading(mc.runs, o, tr);
    std::printf(tr("  chance of reaching the limit %s%% +- %s%%\n"), percentText(mc.full.mean, 3).c_str(),
                fixedText(100.0 * mc.full.stderror, 3).c_str());
    const auto gold = [&tr](double thousands) { return costText(thousands, tr); };
    std::printf(tr("  estimated cost of the first piece %s +- %s\n"), gold(mc.firstPieceCost.mean).c_str(),
                gold(mc.firstPieceCost.stderror).c_str());
    std::printf(tr("  pieces per completed piece %.3f +- %.3f\n"), mc.pieces.mean, mc.pieces.stderror);
    std::printf(tr("  cost per completed piece %s +- %s\n"), gold(mc.costPerCompleted.mean).c_str(),
                gold(mc.costPerCompleted.stderror).c_str());
}

}  // namespace

// boostPlan may throw before anything is printed. The exact odds are always computed, the sample
// only for a positive run count; JSON output skips all the text below.
int runPunch(const PunchOptions& o, const Messages& tr) {
    const Family f = o.family;
    const BoostPlan plan = boostPlan(o, tr);
    const PunchOdds odds = punchOdds(f, o.holes, plan, o.prices);
    std::optional<PunchSample> mc;
    if (o.sample.runs > 0)
        mc = samplePunch(f, o.holes, plan, o.sample.runs, o.sample.threads, o.sample.seed, o.prices);
    if (o.json) {
        printPunchJson(o, plan, odds, mc);
        return 0;
    }
    std::printf(tr("Punching a %s from %d holes, boost items per hole: %s\n"), familyName(f, tr), o.holes,
                planText(plan).c_str());
    std::printf("%s\n", pricesLine(o.prices, tr).c_str());
    printPunchFigures(f, o.holes, plan, odds, o.prices, tr);
    if (mc) printPunchSample(*mc, o.sample, tr);
    return 0;
}

// Fills an existing object with the exact punching figures. Material is keyed by tier as the
// strings "1" to kTierCount, since JSON keys are strings; index 0 of o.material is never read.
void addPunchFigures(Json& j, const PunchOdds& o) {
    j["p_full"] = o.full;
    j["destroyed_at_hole"] = o.destroyedAt;
    j["expected_attempts"] = o.attempts;
    j["expected_boost_items"] = o.boosts;
    Json& material = j["expected_material_units"] = Json::object();
    for (int t = 1; t <= kTierCount; ++t)
        material[std::to_string(t)] = o.material[static_cast<std::size_t>(t)];
    j["expected_gold"] = o.gold;
    j["expected_cost"] = o.cost;
    j["pieces_per_completed"] = o.piecesPerCompleted;
    j["cost_per_completed"] = o.costPerCompleted;
}

// Rows cover only the holes still to punch, from holes+1 to the family's limit: with 2 holes made
// and a limit of 4, rows for holes 3 and 4. Each row's rate comes from holeOdds with that hole's
// count from the plan, while destroyedAt is indexed from zero, so hole h reads element h-1.
void printPunchFigures(Family f, int holes, const BoostPlan& plan, const PunchOdds& o, const Prices& prices,
                       const Messages& tr) {
    using Align = TextTable::Align;
    TextTable table({{6, Align::Left}, {8}, {10}, {12}});
    table.row({tr("hole"), tr("boosts"), tr("rate"), tr("destroyed")});
    for (int hole = holes + 1; hole <= familyHoleLimit(f); ++hole) {
        const HoleOdds h = holeOdds(f, hole, boostsFor(plan, hole), prices);
        table.row({std::to_string(hole), std::to_string(h.boosts), percentText(h.success, 2) + "%",
                   percentText(o.destroyedAt[static_cast<std::size_t>(hole - 1)], 4) + "%"});
    }
    std::printf("%s", table.text().c_str());
    std::printf(tr("\nChance of reaching %d holes: %s%%\n"), familyHoleLimit(f),
                percentText(o.full, 4).c_str());
    std::printf(tr("Expected per piece: %.3f attempts, %.3f boost items, %.2f gold, estimated cost %s\n"),
                o.attempts, o.boosts, o.gold, costText(o.cost, tr).c_str());
    std::printf("%s", tr("Material units by tier:"));
    // Tiers 1 to kTierCount on one line; index 0 is skipped as in the JSON.
    for (int t = 1; t <= kTierCount; ++t)
        std::printf(" %d: %.2f", t, o.material[static_cast<std::size_t>(t)]);
    // The replacement figures assume each destroyed piece is replaced by a fresh one until one
    // reaches the limit.
    std::printf(
        tr("\nReplacing lost pieces until one is complete: %.3f pieces, estimated cost %s per completed "
           "piece\n"),
        o.piecesPerCompleted, costText(o.costPerCompleted, tr).c_str());
}

}  // namespace furnace::odds
