// furnace-odds: exact odds of processing and punching from the simulator's
// own rules, on the command line.
#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/processing.h"
#include "odds/monte_carlo.h"
#include "odds/plan.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"
#include "odds_cli/format.h"
#include "odds_cli/json.h"
#include "odds_cli/report.h"

namespace furnace::odds {
namespace {

enum class Goal { Cost, Safety, Capped };
constexpr std::array kGoals = {Goal::Cost, Goal::Safety, Goal::Capped};

std::string_view goalKey(Goal g) {
    switch (g) {
        case Goal::Cost:
            return "cost";
        case Goal::Safety:
            return "safety";
        case Goal::Capped:
            return "capped";
    }
    return "";
}

// Turns one of the values' names into the value for an enum option and
// refuses any other text. (CLI11's CheckedTransformer would also take the
// enum's number, and its help lists those numbers.)
template <class E, std::size_t N>
CLI::Validator namedValue(const std::array<E, N>& values, std::string_view (*key)(E)) {
    std::string list;
    for (const E v : values) list += (list.empty() ? "" : ",") + std::string(key(v));
    list = "{" + list + "}";
    return CLI::Validator(
        [values, key, list](std::string& text) {
            for (const E v : values) {
                if (text == key(v)) {
                    text = std::to_string(static_cast<int>(v));
                    return std::string();
                }
            }
            return text + " not in " + list;
        },
        list);
}

CLI::Validator levelCheck() { return CLI::Range(0, furnace::kProcessingCap); }

// ---- Monte Carlo options, shared by process and punch

struct SampleOptions {
    std::int64_t runs = 0;
    std::uint64_t seed = 1;
    int threads = 2;
};

void addSampleOptions(CLI::App* cmd, SampleOptions& o) {
    cmd->add_option("--monte-carlo", o.runs,
                    "Also simulate N runs and show the means with their standard errors")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--seed", o.seed, "Seed of the simulation (same seed, same figures)")
        ->capture_default_str();
    cmd->add_option("--threads", o.threads, "Threads of the simulation")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
}

// The "monte_carlo" object: how the sample was drawn, then its estimates.
Json sampleJson(std::int64_t runs, const SampleOptions& o) {
    return {{"runs", runs}, {"seed", o.seed}, {"threads", o.threads}};
}

Json estimateJson(const Estimate& e) { return {{"mean", e.mean}, {"stderr", e.stderror}}; }

void printSampleHeading(std::int64_t runs, const SampleOptions& o) {
    std::printf("\nMonte Carlo, %lld runs (seed %llu, %d threads), mean +- standard error:\n",
                static_cast<long long>(runs), static_cast<unsigned long long>(o.seed), o.threads);
}

void printJson(const Json& j) { std::printf("%s\n", jsonText(j).c_str()); }

// ---- process

struct ProcessOptions {
    int from = 0;
    int streak = 0;
    int to = kProcessingCap;
    bool json = false;
    SampleOptions sample;
};

Json spreadJson(double mean, const Distribution& d) {
    return {
        {"mean", mean}, {"p50", d.percentile(0.5)}, {"p90", d.percentile(0.9)}, {"p99", d.percentile(0.99)}};
}

int runProcess(const ProcessOptions& o) {
    const ProcessOdds odds = processOdds({o.from, o.streak}, o.to);
    std::optional<ProcessSample> mc;
    if (o.sample.runs > 0)
        mc = sampleProcess({o.from, o.streak}, o.to, o.sample.runs, o.sample.threads, o.sample.seed);

    if (o.json) {
        Json j = {{"from", o.from},
                  {"streak", o.streak},
                  {"to", o.to},
                  {"attempts", spreadJson(odds.means.attempts, odds.attempts)},
                  {"gold", spreadJson(odds.means.gold, odds.gold)},
                  {"stones", spreadJson(odds.means.stones, odds.stones)}};
        Json& hidden = j["hidden_grade_at_least"] = Json::array();
        for (int g = 1; g <= kMaxProcessingGrade; ++g)
            hidden.push_back(odds.hidden[static_cast<std::size_t>(g)]);
        if (mc) {
            Json& m = j["monte_carlo"] = sampleJson(mc->runs, o.sample);
            m["attempts"] = estimateJson(mc->attempts);
            m["gold"] = estimateJson(mc->gold);
            m["stones"] = estimateJson(mc->stones);
        }
        printJson(j);
        return 0;
    }

    std::printf("Processing from +%d (streak correction %+d) to +%d\n\n", o.from, o.streak, o.to);
    std::printf("%-10s %14s %10s %10s %10s\n", "", "mean", "p50", "p90", "p99");
    const auto row = [](const char* name, double mean, const Distribution& d) {
        std::printf("%-10s %14.2f %10lld %10lld %10lld\n", name, mean,
                    static_cast<long long>(d.percentile(0.5)), static_cast<long long>(d.percentile(0.9)),
                    static_cast<long long>(d.percentile(0.99)));
    };
    row("attempts", odds.means.attempts, odds.attempts);
    row("gold", odds.means.gold, odds.gold);
    row("stones", odds.means.stones, odds.stones);
    std::printf("\nChance that the hidden grade reaches at least g on the way:\n");
    for (int g = 1; g <= kMaxProcessingGrade; ++g) {
        std::printf("  g = %d  %9.5f%%\n", g, 100.0 * odds.hidden[static_cast<std::size_t>(g)]);
    }
    if (mc) {
        printSampleHeading(mc->runs, o.sample);
        std::printf("  attempts %.2f +- %.2f\n  gold     %.1f +- %.1f\n  stones   %.2f +- %.2f\n",
                    mc->attempts.mean, mc->attempts.stderror, mc->gold.mean, mc->gold.stderror,
                    mc->stones.mean, mc->stones.stderror);
    }
    return 0;
}

void addProcessCommand(CLI::App& app, int& rc) {
    auto o = std::make_shared<ProcessOptions>();
    auto* cmd = app.add_subcommand("process",
                                   "Attempts, gold and 万年玄石 to raise a piece from one level to another");
    cmd->add_option("--from", o->from, "Level now (0-15)")->required()->check(levelCheck());
    cmd->add_option("--streak", o->streak, "Streak correction now, in percentage points")
        ->capture_default_str();
    cmd->add_option("--to", o->to, "Target level (0-15)")->required()->check(levelCheck());
    cmd->add_flag("--json", o->json, "Print JSON for scripts");
    addSampleOptions(cmd, o->sample);
    cmd->callback([o, &rc] { rc = runProcess(*o); });
}

// ---- punch

struct PunchOptions {
    Family family = Family::SevenHole;
    int holes = 0;
    std::vector<std::int64_t> boost;
    bool json = false;
    SampleOptions sample;
};

void addFamilyOption(CLI::App* cmd, Family& family, const std::string& help) {
    cmd->add_option("--family", family, help)
        ->required()
        ->transform(namedValue(kFamilies, familyKey))
        ->type_name("TEXT");
}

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

void printPunchFigures(Family f, int holes, const BoostPlan& plan, const PunchOdds& o) {
    std::printf("%-6s %8s %10s %12s\n", "hole", "boosts", "rate", "destroyed");
    for (int hole = holes + 1; hole <= familyHoleLimit(f); ++hole) {
        const HoleOdds h = holeOdds(f, hole, boostsFor(plan, hole));
        std::printf("%-6d %8lld %10.4f %11.5f%%\n", hole, static_cast<long long>(h.boosts), h.success,
                    100.0 * o.destroyedAt[static_cast<std::size_t>(hole - 1)]);
    }
    std::printf("\nChance of reaching %d holes: %.5f%%\n", familyHoleLimit(f), 100.0 * o.full);
    std::printf("Expected per piece: %.3f attempts, %.3f boost items, %.2f gold, estimated cost %.3f\n",
                o.attempts, o.boosts, o.gold, o.cost);
    std::printf("Material units by tier:");
    for (int t = 1; t <= kTierCount; ++t)
        std::printf(" %d: %.2f", t, o.material[static_cast<std::size_t>(t)]);
    std::printf(
        "\nReplacing lost pieces until one is complete: %.3f pieces, estimated cost %.3f per completed "
        "piece\n",
        o.piecesPerCompleted, o.costPerCompleted);
}

int runPunch(const PunchOptions& o) {
    const Family f = o.family;
    if (o.holes > familyHoleLimit(f))
        throw CLI::ValidationError("--holes", "more than the piece's hole limit");
    if (static_cast<int>(o.boost.size()) > familyHoleLimit(f)) {
        throw CLI::ValidationError("--boost", "more counts than the piece has holes");
    }
    for (const auto b : o.boost) {
        if (b < 0) throw CLI::ValidationError("--boost", "counts cannot be negative");
    }
    BoostPlan plan(o.boost.begin(), o.boost.end());
    plan.resize(static_cast<std::size_t>(familyHoleLimit(f)), 0);
    const PunchOdds odds = punchOdds(f, o.holes, plan);
    std::optional<PunchSample> mc;
    if (o.sample.runs > 0) mc = samplePunch(f, o.holes, plan, o.sample.runs, o.sample.threads, o.sample.seed);

    if (o.json) {
        Json j = {{"family", familyKey(f)}, {"holes", o.holes}, {"boost", plan}};
        addPunchFigures(j, odds);
        if (mc) {
            Json& m = j["monte_carlo"] = sampleJson(mc->runs, o.sample);
            m["p_full"] = estimateJson(mc->full);
            m["expected_cost"] = estimateJson(mc->firstPieceCost);
            m["pieces_per_completed"] = estimateJson(mc->pieces);
            m["cost_per_completed"] = estimateJson(mc->costPerCompleted);
        }
        printJson(j);
        return 0;
    }
    std::printf("Punching a %s from %d holes, boost items per hole: %s\n\n",
                std::string(familyName(f)).c_str(), o.holes, planText(plan).c_str());
    printPunchFigures(f, o.holes, plan, odds);
    if (mc) {
        printSampleHeading(mc->runs, o.sample);
        std::printf("  chance of reaching the limit %.5f +- %.5f\n", mc->full.mean, mc->full.stderror);
        std::printf("  estimated cost of the first piece %.3f +- %.3f\n", mc->firstPieceCost.mean,
                    mc->firstPieceCost.stderror);
        std::printf("  pieces per completed piece %.3f +- %.3f\n", mc->pieces.mean, mc->pieces.stderror);
        std::printf("  cost per completed piece %.3f +- %.3f\n", mc->costPerCompleted.mean,
                    mc->costPerCompleted.stderror);
    }
    return 0;
}

void addPunchCommand(CLI::App& app, int& rc) {
    auto o = std::make_shared<PunchOptions>();
    auto* cmd = app.add_subcommand("punch", "Chance of completing a piece's holes and what it costs");
    addFamilyOption(cmd, o->family, "seven (weapons, garments), helmet, or shoe (shoes, shield)");
    cmd->add_option("--holes", o->holes, "Holes the piece has now")->check(CLI::NonNegativeNumber);
    cmd->add_option("--boost", o->boost,
                    "Boost items per attempt for each hole from hole 1, e.g. 0,0,1,8 (default none)")
        ->delimiter(',');
    cmd->add_flag("--json", o->json, "Print JSON for scripts");
    addSampleOptions(cmd, o->sample);
    cmd->callback([o, &rc] { rc = runPunch(*o); });
}

// ---- plan

struct PlanOptions {
    Family family = Family::SevenHole;
    Goal goal = Goal::Cost;
    double cap = -1;
    bool json = false;
};

Plan bestPlan(const PlanOptions& o) {
    switch (o.goal) {
        case Goal::Cost:
            return cheapestPlan(o.family);
        case Goal::Safety:
            return safestPlan(o.family);
        case Goal::Capped:
            break;
    }
    return cappedPlan(o.family, o.cap);
}

const char* goalText(Goal g) {
    switch (g) {
        case Goal::Cost:
            return "least estimated cost per completed piece";
        case Goal::Safety:
            return "no failure can destroy the piece";
        case Goal::Capped:
            break;
    }
    return "least cost with the chance of losing a piece capped";
}

int runPlan(const PlanOptions& o) {
    const Family f = o.family;
    const bool capped = o.goal == Goal::Capped;
    if (capped && o.cap < 0) throw CLI::RequiredError("--risk-cap (needed by --goal capped)");
    const Plan plan = bestPlan(o);
    const PunchOdds odds = punchOdds(f, 0, plan.boost);

    if (o.json) {
        Json j = {{"family", familyKey(f)}, {"goal", goalKey(o.goal)}};
        if (capped) j["risk_cap"] = o.cap;
        j["boost"] = plan.boost;
        j["loss_chance"] = plan.figures.loss;
        addPunchFigures(j, odds);
        Json& alternatives = j["alternatives"] = Json::array();
        for (const Alternative& a : plan.alternatives) {
            alternatives.push_back({{"hole", a.hole},
                                    {"boost", a.boosts},
                                    {"cost_per_completed", a.figures.costPerCompleted},
                                    {"loss_chance", a.figures.loss}});
        }
        printJson(j);
        return 0;
    }
    std::printf("Boost plan for a %s: %s", std::string(familyName(f)).c_str(), goalText(o.goal));
    if (capped) std::printf(" at %.4g%%", 100.0 * o.cap);
    std::printf("\n\nBoost items per hole: %s\n", planText(plan.boost).c_str());
    std::printf("Chance of losing at least one piece: %.5f%%\n\n", 100.0 * plan.figures.loss);
    printPunchFigures(f, 0, plan.boost, odds);
    std::printf("\nNearest alternatives (one hole changed):\n%-6s %8s %20s %14s\n", "hole", "boosts",
                "cost per completed", "loss chance");
    for (const Alternative& a : plan.alternatives) {
        std::printf("%-6d %8lld %20.3f %13.5f%%\n", a.hole, static_cast<long long>(a.boosts),
                    a.figures.costPerCompleted, 100.0 * a.figures.loss);
    }
    return 0;
}

void addPlanCommand(CLI::App& app, int& rc) {
    auto o = std::make_shared<PlanOptions>();
    auto* cmd = app.add_subcommand("plan", "The best boost items per hole for a goal");
    addFamilyOption(cmd, o->family, "seven, helmet or shoe");
    cmd->add_option("--goal", o->goal,
                    "cost: least cost per completed piece; safety: no failure can destroy;\n"
                    "capped: least cost with the chance of losing a piece at most --risk-cap")
        ->required()
        ->transform(namedValue(kGoals, goalKey))
        ->type_name("TEXT");
    cmd->add_option("--risk-cap", o->cap,
                    "Largest acceptable chance of losing a piece, 0-1 (with --goal capped)")
        ->check(CLI::Range(0.0, 1.0));
    cmd->add_flag("--json", o->json, "Print JSON for scripts");
    cmd->callback([o, &rc] { rc = runPlan(*o); });
}

// ---- luck

struct LuckOptions {
    int from = 0;
    int streak = 0;
    int to = kProcessingCap;
    std::optional<std::int64_t> attempts;
    std::optional<std::int64_t> gold;
    bool json = false;
};

int runLuck(const LuckOptions& o) {
    if (!o.attempts && !o.gold) throw CLI::RequiredError("--attempts or --gold");
    const ProcessChain chain({o.from, o.streak}, o.to);
    const bool byAttempts = o.attempts.has_value();
    const Distribution d = byAttempts ? attemptsDistribution(chain) : goldDistribution(chain);
    const std::int64_t spent = byAttempts ? *o.attempts : *o.gold;
    const Luck luck = luckOf(d, spent);
    const char* measure = byAttempts ? "attempts" : "gold";
    if (o.json) {
        printJson({{"from", o.from},
                   {"streak", o.streak},
                   {"to", o.to},
                   {"measure", measure},
                   {"spent", spent},
                   {"percentile", 100.0 * luck.atMost},
                   {"share_needing_at_most", luck.atMost},
                   {"share_needing_more", luck.more}});
        return 0;
    }
    std::printf("From +%d to +%d with %lld %s: percentile %.2f\n", o.from, o.to,
                static_cast<long long>(spent), measure, 100.0 * luck.atMost);
    std::printf("%.2f%% of players need at most that much; %.2f%% need more.\n", 100.0 * luck.atMost,
                100.0 * luck.more);
    return 0;
}

void addLuckCommand(CLI::App& app, int& rc) {
    auto o = std::make_shared<LuckOptions>();
    auto* cmd = app.add_subcommand("luck", "Where a session's spending falls among all players");
    cmd->add_option("--from", o->from, "Level the session started from")->required()->check(levelCheck());
    cmd->add_option("--streak", o->streak, "Streak correction at the start")->capture_default_str();
    cmd->add_option("--to", o->to, "Level the session reached")->required()->check(levelCheck());
    auto* byAttempts = cmd->add_option("--attempts", o->attempts, "Attempts the session took")
                           ->check(CLI::NonNegativeNumber);
    auto* byGold =
        cmd->add_option("--gold", o->gold, "Gold the session spent")->check(CLI::NonNegativeNumber);
    byAttempts->excludes(byGold);
    cmd->add_flag("--json", o->json, "Print JSON for scripts");
    cmd->callback([o, &rc] { rc = runLuck(*o); });
}

// ---- report

int runReport(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << htmlReport();
    if (!out) {
        std::fprintf(stderr, "furnace-odds: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("Wrote %s\n", path.c_str());
    return 0;
}

void addReportCommand(CLI::App& app, int& rc) {
    auto path = std::make_shared<std::string>();
    auto* cmd = app.add_subcommand("report", "Write a self-contained HTML report with charts");
    cmd->add_option("--html", *path, "File to write")->required();
    cmd->callback([path, &rc] { rc = runReport(*path); });
}

int run(int argc, char** argv) {
    CLI::App app{
        "Exact odds of the furnaces: what processing and punching cost, how the costs spread,\n"
        "which boost items to place, and how lucky a session was.",
        "furnace-odds"};
    app.set_version_flag("--version", "furnace-odds 1.3");
    app.require_subcommand(1);
    app.footer(
        "Examples:\n"
        "  furnace-odds process --from 0 --to 15\n"
        "  furnace-odds punch --family seven --boost 0,0,0,1,8,26,46 --json\n"
        "  furnace-odds plan --family helmet --goal capped --risk-cap 0.05\n"
        "  furnace-odds luck --from 0 --to 10 --attempts 600\n"
        "  furnace-odds report --html odds.html\n\n"
        "Run 'furnace-odds COMMAND --help' for the options of a command.");
    int rc = 0;
    addProcessCommand(app, rc);
    addPunchCommand(app, rc);
    addPlanCommand(app, rc);
    addLuckCommand(app, rc);
    addReportCommand(app, rc);
    CLI11_PARSE(app, argc, argv);
    return rc;
}

}  // namespace
}  // namespace furnace::odds

int main(int argc, char** argv) {
    try {
        return furnace::odds::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furnace-odds: %s\n", e.what());
        return 1;
    }
}
