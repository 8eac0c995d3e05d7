/*
 * Builds the CLI11 command line: the --lang option and five subcommands, each with its options
 * bound into a shared struct and checked as they are read. The validators parse numbers
 * themselves, report refusals through tr, and rewrite accepted text before CLI11 converts it.
 * runWith installs each subcommand's callback, which runs the command after a successful parse,
 * stores its exit status in rc, and turns its MissingOption and InvalidOption into CLI11 errors.
 * The callbacks and every validator keep references to tr, and the callbacks to rc, so both must
 * outlive parsing.
 */
#include "odds_cli/options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "model/processing.h"
#include "odds_cli/command.h"
#include "odds_cli/luck_command.h"
#include "odds_cli/plan_command.h"
#include "odds_cli/process_command.h"
#include "odds_cli/punch_command.h"
#include "odds_cli/report_command.h"
#include "odds_report/format.h"

namespace furnace::odds {
namespace {

// Accepts only text that is a base-10 long long from start to end. from_chars takes no leading
// space or '+', and reports a value out of range as an error, so "12x", " 5" and "+5" are all
// refused.
std::optional<long long> readWhole(const std::string& text) {
    long long v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Like readWhole, for a double. from_chars also reads "inf" and "nan", and the isfinite check
// refuses them.
std::optional<double> readFraction(const std::string& text) {
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Whole numbers within bounds, refused with a message in the language of
// `tr` (CLI11's Range reports in English, with a six-digit fraction for whole
// numbers). Each check rewrites the number in plain decimal, so that CLI11's
// own conversion (which reads 010 as eight) sees what the check saw.
CLI::Validator wholeNumber(const Messages& tr) {
    return CLI::Validator(
        [&tr](std::string& text) {
            const auto v = readWhole(text);
            if (!v) return strf(tr("%s is not a whole number"), text.c_str());
            text = std::to_string(*v);
            // An empty string tells CLI11 the value passed; any other text returned is the error
            // message.
            return std::string();
        },
        "");
}

// Both bounds are inclusive: wholeBetween(1, 256) takes 1 and 256 and refuses 0 and 257. The
// Validator's second argument is the description CLI11 shows in help, here "1 to 256".
CLI::Validator wholeBetween(long long least, long long most, const Messages& tr) {
    return CLI::Validator(
        [least, most, &tr](std::string& text) {
            const auto v = readWhole(text);
            if (!v || *v < least || *v > most)
                return strf(tr("%s is not a whole number from %lld to %lld"), text.c_str(), least, most);
            text = std::to_string(*v);
            return std::string();
        },
        strf(tr("%lld to %lld"), least, most));
}

CLI::Validator wholeAtLeast(long long least, const Messages& tr) {
    return CLI::Validator(
        [least, &tr](std::string& text) {
            const auto v = readWhole(text);
            // A number too large for long long is refused by readWhole, so it gets this same
            // message.
            if (!v || *v < least)
                return strf(tr("%s is not a whole number of %lld or more"), text.c_str(), least);
            text = std::to_string(*v);
            return std::string();
        },
        strf(tr("%lld or more"), least));
}

CLI::Validator fractionBetween(double least, double most, const Messages& tr) {
    return CLI::Validator(
        [least, most, &tr](std::string& text) {
            const auto v = readFraction(text);
            if (!v || *v < least || *v > most)
                return strf(tr("%s is not a number from %g to %g"), text.c_str(), least, most);
            // Writing the accepted value back at 17 significant digits means the double CLI11
            // reads again equals the one that was checked.
            text = strf("%.17g", *v);
            return std::string();
        },
        strf(tr("%g to %g"), least, most));
}

// Levels are checked against 0 to kProcessingCap, both included.
CLI::Validator levelCheck(const Messages& tr) { return wholeBetween(0, kProcessingCap, tr); }

// Turns one of the values' names into the value for an enum option and
// refuses any other text. (CLI11's CheckedTransformer would also take the
// enum's number, and its help lists those numbers.)
template <class E, std::size_t N>
CLI::Validator namedValue(const std::array<E, N>& values, std::string_view (*key)(E), const Messages& tr) {
    // The brace list, {zh,en} for kLanguages, is built once and serves as both the help
    // description and the refusal message.
    std::string list;
    for (const E v : values) list += (list.empty() ? "" : ",") + std::string(key(v));
    list = "{" + list + "}";
    return CLI::Validator(
        [values, key, list, &tr](std::string& text) {
            for (const E v : values) {
                if (text == key(v)) {
                    // Matching is exact and case-sensitive. The name is replaced by the enum's
                    // underlying number, which CLI11 then converts into the enum field.
                    text = std::to_string(static_cast<int>(v));
                    return std::string();
                }
            }
            return strf(tr("%s not in %s"), text.c_str(), list.c_str());
        },
        list);
}

// This order is the order of the names in the help list.
constexpr std::array kLanguages = {Language::Chinese, Language::English};

// Any Language other than Chinese is keyed "en".
std::string_view languageKey(Language l) { return l == Language::Chinese ? "zh" : "en"; }

// Runs the command once its options are read. What the command refuses is
// raised as the parse error it stands for, so that it is reported (and
// translated) as CLI11's own errors are, with their exit status.
template <class Options>
void runWith(CLI::App* cmd, std::shared_ptr<Options> o, int (*run)(const Options&, const Messages&), int& rc,
             const Messages& tr) {
    // The options are bound to fields of *o, and the callback keeps the shared pointer, so the
    // struct lives as long as the callback does.
    cmd->callback([o = std::move(o), run, &rc, &tr] {
        try {
            // rc is assigned only when the command returns; if it throws, rc keeps its earlier
            // value.
            rc = run(*o, tr);
        } catch (const MissingOption& e) {
            throw CLI::RequiredError(e.what(), CLI::ExitCodes::RequiredError);
        } catch (const InvalidOption& e) {
            // e.option() names the refused option, for example --prices, in the ValidationError.
            throw CLI::ValidationError(e.option(), e.what());
        }
    });
}

// The Monte Carlo options of process and punch.
void addSampleOptions(CLI::App* cmd, SampleOptions& o, const Messages& tr) {
    // --monte-carlo has no capture_default_str, so help shows no default for it.
    cmd->add_option("--monte-carlo", o.runs,
                    tr("Also simulate N runs and show the means with their standard errors"))
        ->check(wholeAtLeast(0, tr));
    cmd->add_option("--seed", o.seed, tr("Seed of the simulation (same seed, same figures)"))
        ->check(wholeAtLeast(0, tr))
        ->capture_default_str();
    // Threads are limited to 1 through 256.
    cmd->add_option("--threads", o.threads, tr("Threads of the simulation"))
        ->check(wholeBetween(1, 256, tr))
        ->capture_default_str();
}

// The transform turns the family's name into its number before CLI11 converts it, and type_name
// TEXT is what help shows for the value.
void addFamilyOption(CLI::App* cmd, Family& family, const char* help, const Messages& tr) {
    cmd->add_option("--family", family, help)
        ->required()
        ->transform(namedValue(kFamilies, familyKey, tr))
        ->type_name("TEXT");
}

void addProcessCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto o = std::make_shared<ProcessOptions>();
    auto* cmd = app.add_subcommand(
        "process", tr("Attempts, gold and 万年玄石 to raise a piece from one level to another"));
    // --from and --to are each required and each within 0 to kProcessingCap; nothing here compares
    // one with the other.
    cmd->add_option("--from", o->from, tr("Level now (0-15)"))->required()->check(levelCheck(tr));
    // --streak takes any whole number, negatives included.
    cmd->add_option("--streak", o->streak, tr("Streak correction now, in percentage points"))
        ->check(wholeNumber(tr))
        ->capture_default_str();
    cmd->add_option("--to", o->to, tr("Target level (0-15)"))->required()->check(levelCheck(tr));
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    addSampleOptions(cmd, o->sample, tr);
    runWith(cmd, o, runProcess, rc, tr);
}

void addPunchCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto o = std::make_shared<PunchOptions>();
    auto* cmd = app.add_subcommand("punch", tr("Chance of completing a piece's holes and what it costs"));
    addFamilyOption(cmd, o->family, tr("seven (weapons, garments), helmet, or shoe (shoes, shield)"), tr);
    // --holes is optional; without it the struct's default stands.
    cmd->add_option("--holes", o->holes, tr("Holes the piece has now"))->check(wholeAtLeast(0, tr));
    // With delimiter ',', a single --boost 0,0,1,8 gives four values, and each is checked to be 0
    // or more.
    cmd->add_option("--boost", o->boost,
                    tr("Boost items per attempt for each hole from hole 1, e.g. 0,0,1,8 (default none)"))
        ->check(wholeAtLeast(0, tr))
        ->delimiter(',');
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    addSampleOptions(cmd, o->sample, tr);
    runWith(cmd, o, runPunch, rc, tr);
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
    // --risk-cap is optional here; runPlan refuses --goal capped when the cap is missing.
    cmd->add_option("--risk-cap", o->cap,
                    tr("Largest acceptable chance of losing a piece, 0-1 (with --goal capped)"))
        ->check(fractionBetween(0.0, 1.0, tr));
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    runWith(cmd, o, runPlan, rc, tr);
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
    // The two options are kept in pointers so that they can be declared exclusive of each other.
    auto* byAttempts = cmd->add_option("--attempts", o->attempts, tr("Attempts the session took"))
                           ->check(wholeAtLeast(0, tr));
    auto* byGold =
        cmd->add_option("--gold", o->gold, tr("Gold the session spent"))->check(wholeAtLeast(0, tr));
    // excludes makes giving both options a parse error.
    byAttempts->excludes(byGold);
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    runWith(cmd, o, runLuck, rc, tr);
}

void addReportCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto o = std::make_shared<ReportOptions>();
    auto* cmd = app.add_subcommand("report", tr("Write a self-contained HTML report with charts"));
    // The path is required but not checked here.
    cmd->add_option("--html", o->html, tr("File to write"))->required();
    runWith(cmd, o, runReport, rc, tr);
}

}  // namespace

void addLanguageOption(CLI::App& app, std::optional<Language>& language, const Messages& tr) {
    // Without --lang, the optional stays empty.
    app.add_option("--lang", language,
                   tr("Language of the output, zh (Simplified Chinese) or en (English); by default\n"
                      "the locale's, from LANGUAGE, LC_ALL, LC_MESSAGES or LANG"))
        ->transform(namedValue(kLanguages, languageKey, tr))
        ->type_name("TEXT");
}

// Help lists the subcommands in the order they are added here.
void addCommands(CLI::App& app, int& rc, const Messages& tr) {
    addProcessCommand(app, rc, tr);
    addPunchCommand(app, rc, tr);
    addPlanCommand(app, rc, tr);
    addLuckCommand(app, rc, tr);
    addReportCommand(app, rc, tr);
}

}  // namespace furnace::odds
