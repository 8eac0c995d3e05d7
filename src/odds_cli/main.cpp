// furnace-odds: exact odds of processing and punching from the simulator's
// own rules, on the command line.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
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

Family familyNamed(const std::string& name) {
    if (name == "helmet") return Family::Helmet;
    if (name == "shoe") return Family::ShoeShield;
    return Family::SevenHole;  // the only other name the option accepts
}

// Opens the "monte_carlo" object with how the sample was drawn.
void beginSample(JsonWriter& j, std::int64_t runs, const SampleOptions& o) {
    j.key("monte_carlo").beginObject();
    j.key("runs")
        .value(runs)
        .key("seed")
        .value(static_cast<std::int64_t>(o.seed))
        .key("threads")
        .value(o.threads);
}

void printSampleHeading(std::int64_t runs, const SampleOptions& o) {
    std::printf("\nMonte Carlo, %lld runs (seed %llu, %d threads), mean +- standard error:\n",
                static_cast<long long>(runs), static_cast<unsigned long long>(o.seed), o.threads);
}

void writeEstimate(JsonWriter& j, std::string_view name, const Estimate& e) {
    j.key(name).beginObject().key("mean").value(e.mean).key("stderr").value(e.stderror).endObject();
}

// ---- process

struct ProcessOptions {
    int from = 0;
    int streak = 0;
    int to = kProcessingCap;
    bool json = false;
    SampleOptions sample;
};

void writeSpread(JsonWriter& j, std::string_view name, double mean, const Distribution& d) {
    j.key(name).beginObject();
    j.key("mean").value(mean);
    j.key("p50")
        .value(d.percentile(0.5))
        .key("p90")
        .value(d.percentile(0.9))
        .key("p99")
        .value(d.percentile(0.99));
    j.endObject();
}

int runProcess(const ProcessOptions& o) {
    const ProcessOdds odds = processOdds({o.from, o.streak}, o.to);
    std::optional<ProcessSample> mc;
    if (o.sample.runs > 0)
        mc = sampleProcess({o.from, o.streak}, o.to, o.sample.runs, o.sample.threads, o.sample.seed);

    if (o.json) {
        JsonWriter j;
        j.beginObject();
        j.key("from").value(o.from).key("streak").value(o.streak).key("to").value(o.to);
        writeSpread(j, "attempts", odds.means.attempts, odds.attempts);
        writeSpread(j, "gold", odds.means.gold, odds.gold);
        writeSpread(j, "stones", odds.means.stones, odds.stones);
        j.key("hidden_grade_at_least").beginArray();
        for (int g = 1; g <= kMaxProcessingGrade; ++g) j.value(odds.hidden[static_cast<std::size_t>(g)]);
        j.endArray();
        if (mc) {
            beginSample(j, mc->runs, o.sample);
            writeEstimate(j, "attempts", mc->attempts);
            writeEstimate(j, "gold", mc->gold);
            writeEstimate(j, "stones", mc->stones);
            j.endObject();
        }
        j.endObject();
        std::printf("%s\n", j.text().c_str());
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

// ---- punch

struct PunchOptions {
    std::string family;
    int holes = 0;
    std::vector<std::int64_t> boost;
    bool json = false;
    SampleOptions sample;
};

void writePunchFigures(JsonWriter& j, const PunchOdds& o) {
    j.key("p_full").value(o.full);
    j.key("destroyed_at_hole").beginArray();
    for (const double d : o.destroyedAt) j.value(d);
    j.endArray();
    j.key("expected_attempts").value(o.attempts);
    j.key("expected_boost_items").value(o.boosts);
    j.key("expected_material_units").beginObject();
    for (int t = 1; t <= kTierCount; ++t)
        j.key(std::to_string(t)).value(o.material[static_cast<std::size_t>(t)]);
    j.endObject();
    j.key("expected_gold").value(o.gold);
    j.key("expected_cost").value(o.cost);
    j.key("pieces_per_completed").value(o.piecesPerCompleted);
    j.key("cost_per_completed").value(o.costPerCompleted);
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
    const Family f = familyNamed(o.family);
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
        JsonWriter j;
        j.beginObject();
        j.key("family").value(familyKey(f)).key("holes").value(o.holes);
        j.key("boost").beginArray();
        for (const auto b : plan) j.value(b);
        j.endArray();
        writePunchFigures(j, odds);
        if (mc) {
            beginSample(j, mc->runs, o.sample);
            writeEstimate(j, "p_full", mc->full);
            writeEstimate(j, "expected_cost", mc->firstPieceCost);
            writeEstimate(j, "pieces_per_completed", mc->pieces);
            writeEstimate(j, "cost_per_completed", mc->costPerCompleted);
            j.endObject();
        }
        j.endObject();
        std::printf("%s\n", j.text().c_str());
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

// ---- plan

struct PlanOptions {
    std::string family;
    std::string goal;
    double cap = -1;
    bool json = false;
};

int runPlan(const PlanOptions& o) {
    const Family f = familyNamed(o.family);
    if (o.goal == "capped" && o.cap < 0) throw CLI::RequiredError("--risk-cap (needed by --goal capped)");
    const Plan plan = o.goal == "cost"     ? cheapestPlan(f)
                      : o.goal == "safety" ? safestPlan(f)
                                           : cappedPlan(f, o.cap);
    const PunchOdds odds = punchOdds(f, 0, plan.boost);

    if (o.json) {
        JsonWriter j;
        j.beginObject();
        j.key("family").value(familyKey(f)).key("goal").value(o.goal);
        if (o.goal == "capped") j.key("risk_cap").value(o.cap);
        j.key("boost").beginArray();
        for (const auto b : plan.boost) j.value(b);
        j.endArray();
        j.key("loss_chance").value(plan.figures.loss);
        writePunchFigures(j, odds);
        j.key("alternatives").beginArray();
        for (const Alternative& a : plan.alternatives) {
            j.beginObject().key("hole").value(a.hole).key("boost").value(a.boosts);
            j.key("cost_per_completed")
                .value(a.figures.costPerCompleted)
                .key("loss_chance")
                .value(a.figures.loss);
            j.endObject();
        }
        j.endArray();
        j.endObject();
        std::printf("%s\n", j.text().c_str());
        return 0;
    }
    const char* what = o.goal == "cost"     ? "least estimated cost per completed piece"
                       : o.goal == "safety" ? "no failure can destroy the piece"
                                            : "least cost with the chance of losing a piece capped";
    std::printf("Boost plan for a %s: %s", std::string(familyName(f)).c_str(), what);
    if (o.goal == "capped") std::printf(" at %.4g%%", 100.0 * o.cap);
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
    const ProcessChain chain({o.from, o.streak}, o.to);
    const bool byAttempts = o.attempts.has_value();
    const Distribution d = byAttempts ? attemptsDistribution(chain) : goldDistribution(chain);
    const std::int64_t spent = byAttempts ? *o.attempts : *o.gold;
    const Luck luck = luckOf(d, spent);
    const char* measure = byAttempts ? "attempts" : "gold";
    if (o.json) {
        JsonWriter j;
        j.beginObject();
        j.key("from").value(o.from).key("streak").value(o.streak).key("to").value(o.to);
        j.key("measure").value(std::string_view(measure)).key("spent").value(spent);
        j.key("percentile").value(100.0 * luck.atMost);
        j.key("share_needing_at_most").value(luck.atMost).key("share_needing_more").value(luck.more);
        j.endObject();
        std::printf("%s\n", j.text().c_str());
        return 0;
    }
    std::printf("From +%d to +%d with %lld %s: percentile %.2f\n", o.from, o.to,
                static_cast<long long>(spent), measure, 100.0 * luck.atMost);
    std::printf("%.2f%% of players need at most that much; %.2f%% need more.\n", 100.0 * luck.atMost,
                100.0 * luck.more);
    return 0;
}

}  // namespace
}  // namespace furnace::odds

namespace furnace::odds {
namespace {

int run(int argc, char** argv) {
    CLI::App app{
        "Exact odds of the furnaces: what processing and punching cost, how the costs spread,\n"
        "which boost items to place, and how lucky a session was.",
        "furnace-odds"};
    app.set_version_flag("--version", "furnace-odds 1.3");
    app.require_subcommand(1);
    int rc = 0;
    app.footer(
        "Examples:\n"
        "  furnace-odds process --from 0 --to 15\n"
        "  furnace-odds punch --family seven --boost 0,0,0,1,8,26,46 --json\n"
        "  furnace-odds plan --family helmet --goal capped --risk-cap 0.05\n"
        "  furnace-odds luck --from 0 --to 10 --attempts 600\n"
        "  furnace-odds report --html odds.html\n\n"
        "Run 'furnace-odds COMMAND --help' for the options of a command.");
    const auto familyCheck = CLI::IsMember({"seven", "helmet", "shoe"});
    const auto level = CLI::Range(0, furnace::kProcessingCap);

    ProcessOptions po;
    auto* process = app.add_subcommand(
        "process", "Attempts, gold and 万年玄石 to raise a piece from one level to another");
    process->add_option("--from", po.from, "Level now (0-15)")->required()->check(level);
    process->add_option("--streak", po.streak, "Streak correction now, in percentage points")
        ->capture_default_str();
    process->add_option("--to", po.to, "Target level (0-15)")->required()->check(level);
    process->add_flag("--json", po.json, "Print JSON for scripts");
    addSampleOptions(process, po.sample);
    process->callback([&] { rc = runProcess(po); });

    PunchOptions pu;
    auto* punch = app.add_subcommand("punch", "Chance of completing a piece's holes and what it costs");
    punch->add_option("--family", pu.family, "seven (weapons, garments), helmet, or shoe (shoes, shield)")
        ->required()
        ->check(familyCheck);
    punch->add_option("--holes", pu.holes, "Holes the piece has now")->check(CLI::NonNegativeNumber);
    punch
        ->add_option("--boost", pu.boost,
                     "Boost items per attempt for each hole from hole 1, e.g. 0,0,1,8 (default none)")
        ->delimiter(',');
    punch->add_flag("--json", pu.json, "Print JSON for scripts");
    addSampleOptions(punch, pu.sample);
    punch->callback([&] { rc = runPunch(pu); });

    PlanOptions pl;
    auto* plan = app.add_subcommand("plan", "The best boost items per hole for a goal");
    plan->add_option("--family", pl.family, "seven, helmet or shoe")->required()->check(familyCheck);
    plan->add_option("--goal", pl.goal,
                     "cost: least cost per completed piece; safety: no failure can destroy;\n"
                     "capped: least cost with the chance of losing a piece at most --risk-cap")
        ->required()
        ->check(CLI::IsMember({"cost", "safety", "capped"}));
    plan->add_option("--risk-cap", pl.cap,
                     "Largest acceptable chance of losing a piece, 0-1 (with --goal capped)")
        ->check(CLI::Range(0.0, 1.0));
    plan->add_flag("--json", pl.json, "Print JSON for scripts");
    plan->callback([&] { rc = runPlan(pl); });

    LuckOptions lu;
    auto* luck = app.add_subcommand("luck", "Where a session's spending falls among all players");
    luck->add_option("--from", lu.from, "Level the session started from")->required()->check(level);
    luck->add_option("--streak", lu.streak, "Streak correction at the start")->capture_default_str();
    luck->add_option("--to", lu.to, "Level the session reached")->required()->check(level);
    auto* byAttempts = luck->add_option("--attempts", lu.attempts, "Attempts the session took")
                           ->check(CLI::NonNegativeNumber);
    auto* byGold =
        luck->add_option("--gold", lu.gold, "Gold the session spent")->check(CLI::NonNegativeNumber);
    byAttempts->excludes(byGold);
    luck->add_flag("--json", lu.json, "Print JSON for scripts");
    luck->callback([&] {
        if (!lu.attempts && !lu.gold) throw CLI::RequiredError("--attempts or --gold");
        rc = runLuck(lu);
    });

    std::string htmlPath;
    auto* report = app.add_subcommand("report", "Write a self-contained HTML report with charts");
    report->add_option("--html", htmlPath, "File to write")->required();
    report->callback([&] {
        std::ofstream out(htmlPath, std::ios::binary);
        out << htmlReport();
        if (!out) {
            std::fprintf(stderr, "furnace-odds: cannot write %s\n", htmlPath.c_str());
            rc = 1;
            return;
        }
        std::printf("Wrote %s\n", htmlPath.c_str());
    });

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
