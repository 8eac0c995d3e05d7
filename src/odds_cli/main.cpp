// furnace-odds: exact odds of processing and punching from the simulator's
// own rules, on the command line, in English or Simplified Chinese.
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
#include "model/version.h"
#include "odds/monte_carlo.h"
#include "odds/plan.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"
#include "odds_cli/help.h"
#include "odds_cli/json.h"
#include "odds_report/format.h"
#include "odds_report/messages.h"
#include "odds_report/report.h"

namespace furnace::odds {
namespace {

enum class Goal { Cost, Safety, Capped };
constexpr std::array kGoals = {Goal::Cost, Goal::Safety, Goal::Capped};
constexpr std::array kLanguages = {Language::Chinese, Language::English};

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

std::string_view languageKey(Language l) { return l == Language::Chinese ? "zh" : "en"; }

// Turns one of the values' names into the value for an enum option and
// refuses any other text. (CLI11's CheckedTransformer would also take the
// enum's number, and its help lists those numbers.)
template <class E, std::size_t N>
CLI::Validator namedValue(const std::array<E, N>& values, std::string_view (*key)(E), const Messages& tr) {
    std::string list;
    for (const E v : values) list += (list.empty() ? "" : ",") + std::string(key(v));
    list = "{" + list + "}";
    return CLI::Validator(
        [values, key, list, &tr](std::string& text) {
            for (const E v : values) {
                if (text == key(v)) {
                    text = std::to_string(static_cast<int>(v));
                    return std::string();
                }
            }
            return strf(tr("%s not in %s"), text.c_str(), list.c_str());
        },
        list);
}

CLI::Validator levelCheck(const Messages& tr) { return wholeBetween(0, kProcessingCap, tr); }

void printJson(const Json& j) { std::printf("%s\n", jsonText(j).c_str()); }

// ---- Monte Carlo options, shared by process and punch

struct SampleOptions {
    std::int64_t runs = 0;
    std::uint64_t seed = 1;
    int threads = 2;
};

void addSampleOptions(CLI::App* cmd, SampleOptions& o, const Messages& tr) {
    cmd->add_option("--monte-carlo", o.runs,
                    tr("Also simulate N runs and show the means with their standard errors"))
        ->check(wholeAtLeast(0, tr));
    cmd->add_option("--seed", o.seed, tr("Seed of the simulation (same seed, same figures)"))
        ->check(wholeAtLeast(0, tr))
        ->capture_default_str();
    cmd->add_option("--threads", o.threads, tr("Threads of the simulation"))
        ->check(wholeBetween(1, 256, tr))
        ->capture_default_str();
}

// The "monte_carlo" object: how the sample was drawn, then its estimates.
Json sampleJson(std::int64_t runs, const SampleOptions& o) {
    return {{"runs", runs}, {"seed", o.seed}, {"threads", o.threads}};
}

Json estimateJson(const Estimate& e) { return {{"mean", e.mean}, {"stderr", e.stderror}}; }

void printSampleHeading(std::int64_t runs, const SampleOptions& o, const Messages& tr) {
    std::printf(tr("\nMonte Carlo, %lld runs (seed %llu, %d threads), mean +- standard error:\n"),
                static_cast<long long>(runs), static_cast<unsigned long long>(o.seed), o.threads);
}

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

int runProcess(const ProcessOptions& o, const Messages& tr) {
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

    std::printf(tr("Processing from +%d (streak correction %+d) to +%d\n\n"), o.from, o.streak, o.to);
    using Align = TextTable::Align;
    TextTable table({{10, Align::Left}, {14}, {10}, {10}, {10}});
    table.row({"", tr("mean"), "p50", "p90", "p99"});
    const auto row = [&table](const char* name, double mean, const Distribution& d) {
        table.row({name, strf("%.2f", mean), std::to_string(d.percentile(0.5)),
                   std::to_string(d.percentile(0.9)), std::to_string(d.percentile(0.99))});
    };
    row(tr("attempts"), odds.means.attempts, odds.attempts);
    row(tr("gold"), odds.means.gold, odds.gold);
    row(tr("stones"), odds.means.stones, odds.stones);
    std::printf("%s", table.text().c_str());
    std::printf("%s", tr("\nChance that the hidden grade reaches at least g on the way:\n"));
    for (int g = 1; g <= kMaxProcessingGrade; ++g) {
        std::printf("  g = %d  %9.5f%%\n", g, 100.0 * odds.hidden[static_cast<std::size_t>(g)]);
    }
    if (mc) {
        printSampleHeading(mc->runs, o.sample, tr);
        TextTable sample({{8, Align::Left}, {0, Align::Left}});
        sample.row({tr("attempts"), strf("%.2f +- %.2f", mc->attempts.mean, mc->attempts.stderror)});
        sample.row({tr("gold"), strf("%.1f +- %.1f", mc->gold.mean, mc->gold.stderror)});
        sample.row({tr("stones"), strf("%.2f +- %.2f", mc->stones.mean, mc->stones.stderror)});
        std::printf("%s", sample.text("  ").c_str());
    }
    return 0;
}

void addProcessCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto o = std::make_shared<ProcessOptions>();
    auto* cmd = app.add_subcommand(
        "process", tr("Attempts, gold and 万年玄石 to raise a piece from one level to another"));
    cmd->add_option("--from", o->from, tr("Level now (0-15)"))->required()->check(levelCheck(tr));
    cmd->add_option("--streak", o->streak, tr("Streak correction now, in percentage points"))
        ->check(wholeNumber(tr))
        ->capture_default_str();
    cmd->add_option("--to", o->to, tr("Target level (0-15)"))->required()->check(levelCheck(tr));
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    addSampleOptions(cmd, o->sample, tr);
    cmd->callback([o, &rc, &tr] { rc = runProcess(*o, tr); });
}

// ---- punch

struct PunchOptions {
    Family family = Family::SevenHole;
    int holes = 0;
    std::vector<std::int64_t> boost;
    bool json = false;
    SampleOptions sample;
};

void addFamilyOption(CLI::App* cmd, Family& family, const char* help, const Messages& tr) {
    cmd->add_option("--family", family, help)
        ->required()
        ->transform(namedValue(kFamilies, familyKey, tr))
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

void printPunchFigures(Family f, int holes, const BoostPlan& plan, const PunchOdds& o, const Messages& tr) {
    using Align = TextTable::Align;
    TextTable table({{6, Align::Left}, {8}, {10}, {12}});
    table.row({tr("hole"), tr("boosts"), tr("rate"), tr("destroyed")});
    for (int hole = holes + 1; hole <= familyHoleLimit(f); ++hole) {
        const HoleOdds h = holeOdds(f, hole, boostsFor(plan, hole));
        table.row({std::to_string(hole), std::to_string(h.boosts), strf("%.4f", h.success),
                   strf("%.5f%%", 100.0 * o.destroyedAt[static_cast<std::size_t>(hole - 1)])});
    }
    std::printf("%s", table.text().c_str());
    std::printf(tr("\nChance of reaching %d holes: %.5f%%\n"), familyHoleLimit(f), 100.0 * o.full);
    std::printf(tr("Expected per piece: %.3f attempts, %.3f boost items, %.2f gold, estimated cost %.3f\n"),
                o.attempts, o.boosts, o.gold, o.cost);
    std::printf("%s", tr("Material units by tier:"));
    for (int t = 1; t <= kTierCount; ++t)
        std::printf(" %d: %.2f", t, o.material[static_cast<std::size_t>(t)]);
    std::printf(
        tr("\nReplacing lost pieces until one is complete: %.3f pieces, estimated cost %.3f per completed "
           "piece\n"),
        o.piecesPerCompleted, o.costPerCompleted);
}

int runPunch(const PunchOptions& o, const Messages& tr) {
    const Family f = o.family;
    if (o.holes > familyHoleLimit(f))
        throw CLI::ValidationError("--holes", tr("more than the piece's hole limit"));
    if (static_cast<int>(o.boost.size()) > familyHoleLimit(f)) {
        throw CLI::ValidationError("--boost", tr("more counts than the piece has holes"));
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
    std::printf(tr("Punching a %s from %d holes, boost items per hole: %s\n\n"), familyName(f, tr), o.holes,
                planText(plan).c_str());
    printPunchFigures(f, o.holes, plan, odds, tr);
    if (mc) {
        printSampleHeading(mc->runs, o.sample, tr);
        std::printf(tr("  chance of reaching the limit %.5f +- %.5f\n"), mc->full.mean, mc->full.stderror);
        std::printf(tr("  estimated cost of the first piece %.3f +- %.3f\n"), mc->firstPieceCost.mean,
                    mc->firstPieceCost.stderror);
        std::printf(tr("  pieces per completed piece %.3f +- %.3f\n"), mc->pieces.mean, mc->pieces.stderror);
        std::printf(tr("  cost per completed piece %.3f +- %.3f\n"), mc->costPerCompleted.mean,
                    mc->costPerCompleted.stderror);
    }
    return 0;
}

void addPunchCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto o = std::make_shared<PunchOptions>();
    auto* cmd = app.add_subcommand("punch", tr("Chance of completing a piece's holes and what it costs"));
    addFamilyOption(cmd, o->family, tr("seven (weapons, garments), helmet, or shoe (shoes, shield)"), tr);
    cmd->add_option("--holes", o->holes, tr("Holes the piece has now"))->check(wholeAtLeast(0, tr));
    cmd->add_option("--boost", o->boost,
                    tr("Boost items per attempt for each hole from hole 1, e.g. 0,0,1,8 (default none)"))
        ->check(wholeAtLeast(0, tr))
        ->delimiter(',');
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    addSampleOptions(cmd, o->sample, tr);
    cmd->callback([o, &rc, &tr] { rc = runPunch(*o, tr); });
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

const char* goalText(Goal g, const Messages& tr) {
    switch (g) {
        case Goal::Cost:
            return tr("least estimated cost per completed piece");
        case Goal::Safety:
            return tr("no failure can destroy the piece");
        case Goal::Capped:
            break;
    }
    return tr("least cost with the chance of losing a piece capped");
}

int runPlan(const PlanOptions& o, const Messages& tr) {
    const Family f = o.family;
    const bool capped = o.goal == Goal::Capped;
    if (capped && o.cap < 0)
        throw CLI::RequiredError(tr("--risk-cap is required by --goal capped"),
                                 CLI::ExitCodes::RequiredError);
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
    std::printf(tr("Boost plan for a %s: %s"), familyName(f, tr), goalText(o.goal, tr));
    if (capped) std::printf(tr(" at %.4g%%"), 100.0 * o.cap);
    std::printf(tr("\n\nBoost items per hole: %s\n"), planText(plan.boost).c_str());
    std::printf(tr("Chance of losing at least one piece: %.5f%%\n\n"), 100.0 * plan.figures.loss);
    printPunchFigures(f, 0, plan.boost, odds, tr);
    std::printf("%s", tr("\nNearest alternatives (one hole changed):\n"));
    using Align = TextTable::Align;
    TextTable table({{6, Align::Left}, {8}, {20}, {14}});
    table.row({tr("hole"), tr("boosts"), tr("cost per completed"), tr("loss chance")});
    for (const Alternative& a : plan.alternatives) {
        table.row({std::to_string(a.hole), std::to_string(a.boosts), strf("%.3f", a.figures.costPerCompleted),
                   strf("%.5f%%", 100.0 * a.figures.loss)});
    }
    std::printf("%s", table.text().c_str());
    return 0;
}

void addPlanCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto o = std::make_shared<PlanOptions>();
    auto* cmd = app.add_subcommand("plan", tr("The best boost items per hole for a goal"));
    addFamilyOption(cmd, o->family, tr("seven, helmet or shoe"), tr);
    cmd->add_option("--goal", o->goal,
                    tr("cost: least cost per completed piece; safety: no failure can destroy;\n"
                       "capped: least cost with the chance of losing a piece at most --risk-cap"))
        ->required()
        ->transform(namedValue(kGoals, goalKey, tr))
        ->type_name("TEXT");
    cmd->add_option("--risk-cap", o->cap,
                    tr("Largest acceptable chance of losing a piece, 0-1 (with --goal capped)"))
        ->check(fractionBetween(0.0, 1.0, tr));
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    cmd->callback([o, &rc, &tr] { rc = runPlan(*o, tr); });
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

int runLuck(const LuckOptions& o, const Messages& tr) {
    if (!o.attempts && !o.gold)
        throw CLI::RequiredError(tr("--attempts or --gold is required"), CLI::ExitCodes::RequiredError);
    const ProcessChain chain({o.from, o.streak}, o.to);
    const bool byAttempts = o.attempts.has_value();
    const Distribution d = byAttempts ? attemptsDistribution(chain) : goldDistribution(chain);
    const std::int64_t spent = byAttempts ? *o.attempts : *o.gold;
    const Luck luck = luckOf(d, spent);
    if (o.json) {
        printJson({{"from", o.from},
                   {"streak", o.streak},
                   {"to", o.to},
                   {"measure", byAttempts ? "attempts" : "gold"},
                   {"spent", spent},
                   {"percentile", 100.0 * luck.atMost},
                   {"share_needing_at_most", luck.atMost},
                   {"share_needing_more", luck.more}});
        return 0;
    }
    std::printf(byAttempts ? tr("From +%d to +%d with %lld attempts: percentile %.2f\n")
                           : tr("From +%d to +%d with %lld gold: percentile %.2f\n"),
                o.from, o.to, static_cast<long long>(spent), 100.0 * luck.atMost);
    std::printf(tr("%.2f%% of players need at most that much; %.2f%% need more.\n"), 100.0 * luck.atMost,
                100.0 * luck.more);
    return 0;
}

void addLuckCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto o = std::make_shared<LuckOptions>();
    auto* cmd = app.add_subcommand("luck", tr("Where a session's spending falls among all players"));
    cmd->add_option("--from", o->from, tr("Level the session started from"))
        ->required()
        ->check(levelCheck(tr));
    cmd->add_option("--streak", o->streak, tr("Streak correction at the start"))
        ->check(wholeNumber(tr))
        ->capture_default_str();
    cmd->add_option("--to", o->to, tr("Level the session reached"))->required()->check(levelCheck(tr));
    auto* byAttempts = cmd->add_option("--attempts", o->attempts, tr("Attempts the session took"))
                           ->check(wholeAtLeast(0, tr));
    auto* byGold =
        cmd->add_option("--gold", o->gold, tr("Gold the session spent"))->check(wholeAtLeast(0, tr));
    byAttempts->excludes(byGold);
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    cmd->callback([o, &rc, &tr] { rc = runLuck(*o, tr); });
}

// ---- report

int runReport(const std::string& path, const Messages& tr) {
    std::ofstream out(path, std::ios::binary);
    writeReport(out, tr);
    if (!out) {
        std::fprintf(stderr, tr("furnace-odds: cannot write %s\n"), path.c_str());
        return 1;
    }
    std::printf(tr("Wrote %s\n"), path.c_str());
    return 0;
}

void addReportCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto path = std::make_shared<std::string>();
    auto* cmd = app.add_subcommand("report", tr("Write a self-contained HTML report with charts"));
    cmd->add_option("--html", *path, tr("File to write"))->required();
    cmd->callback([path, &rc, &tr] { rc = runReport(*path, tr); });
}

// ---- the language, then the whole command line

void addLanguageOption(CLI::App& app, std::optional<Language>& language, const Messages& tr) {
    app.add_option("--lang", language,
                   tr("Language of the output, zh (Simplified Chinese) or en (English); by default\n"
                      "the locale's, from LANGUAGE, LC_ALL, LC_MESSAGES or LANG"))
        ->transform(namedValue(kLanguages, languageKey, tr))
        ->type_name("TEXT");
}

// --lang decides the words of the help itself, so it is read before the
// command line is declared; a bad value is reported by the full parse.
std::optional<Language> languageAsked(int argc, char** argv) {
    const Messages english;
    CLI::App first;
    first.allow_extras();
    first.set_help_flag();
    std::optional<Language> language;
    addLanguageOption(first, language, english);
    try {
        first.parse(argc, argv);
    } catch (const CLI::Error&) {
        return std::nullopt;
    }
    return language;
}

// The catalogue of the language asked for. When the environment asks for
// Chinese and the catalogue is missing, English with a warning; --lang zh
// without its catalogue is an error.
std::optional<Messages> chooseMessages(int argc, char** argv) {
    const std::optional<Language> asked = languageAsked(argc, argv);
    try {
        return messagesFor(asked.value_or(languageFromEnvironment()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furnace-odds: %s\n", e.what());
        if (asked) return std::nullopt;
        std::fprintf(stderr, "furnace-odds: writing English\n");
        return Messages();
    }
}

int run(int argc, char** argv) {
    const std::optional<Messages> messages = chooseMessages(argc, argv);
    if (!messages) return 1;
    const Messages& tr = *messages;

    CLI::App app{tr("Exact odds of the furnaces: what processing and punching cost, how the costs spread,\n"
                    "which boost items to place, and how lucky a session was."),
                 "furnace-odds"};
    app.formatter(std::make_shared<HelpFormatter>(tr));
    app.failure_message([&tr](const CLI::App*, const CLI::Error& e) { return failureMessage(e, tr); });
    app.set_help_flag("-h,--help", tr("Print this help message and exit"));
    app.set_version_flag("--version", "furnace-odds " + std::string(kVersion),
                         tr("Display program version information and exit"));
    // Subcommands take these over: their group's name, the footer, and
    // --lang given after the command's name.
    app.group(tr("Subcommands"));
    app.footer(
        tr("Examples:\n"
           "  furnace-odds process --from 0 --to 15\n"
           "  furnace-odds punch --family seven --boost 0,0,0,1,8,26,46 --json\n"
           "  furnace-odds plan --family helmet --goal capped --risk-cap 0.05\n"
           "  furnace-odds luck --from 0 --to 10 --attempts 600\n"
           "  furnace-odds report --html odds.html --lang zh\n\n"
           "Run 'furnace-odds COMMAND --help' for the options of a command."));
    app.fallthrough();
    app.require_subcommand(1);
    std::optional<Language> language;
    addLanguageOption(app, language, tr);
    int rc = 0;
    addProcessCommand(app, rc, tr);
    addPunchCommand(app, rc, tr);
    addPlanCommand(app, rc, tr);
    addLuckCommand(app, rc, tr);
    addReportCommand(app, rc, tr);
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
