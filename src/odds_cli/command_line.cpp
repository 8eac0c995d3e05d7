/*
 * Builds the furnace-odds command line on CLI11 and runs the subcommand it names. run first parses
 * argv with a throwaway app that knows only --lang, so that the help and every message can then be
 * built in the chosen language. It then declares the global --prices and --lang, and each
 * subcommand's options with validators that refuse in that language and rewrite accepted text into
 * plain form for CLI11's own conversion. Each subcommand gets a callback that fills its heap-held
 * options struct, runs it and leaves its status in rc. Refusals raised by a command and CLI11's
 * own parse errors both reach the user through failureMessage, and HelpFormatter lays out the help
 * by display width with translated labels.
 */
#include "odds_cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/processing.h"
#include "model/version.h"
#include "odds/budget.h"
#include "odds_cli/budget_command.h"
#include "odds_cli/command.h"
#include "odds_cli/language.h"
#include "odds_cli/luck_command.h"
#include "odds_cli/plan_command.h"
#include "odds_cli/prices_option.h"
#include "odds_cli/process_command.h"
#include "odds_cli/punch_command.h"
#include "odds_cli/report_command.h"
#include "odds_report/format.h"

namespace furnace::odds {
namespace {

// Succeeds only when the whole text is a base-10 integer that fits in long long: from_chars takes
// a leading minus but no plus sign or spaces, so 12x, +5, an empty text or a value past the long
// long range all give nullopt, while 010 reads as 10.
std::optional<long long> readWhole(const std::string& text) {
    long long v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The same test for doubles: from_chars takes plain and exponent forms such as 0.05 or 5e-2 but no
// plus sign; inf and nan do parse and are turned away by the isfinite test, and a value past the
// double range fails with an error.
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
CLI::Validator wholeBetween(long long least, long long most, const Messages& tr) {
    // A CLI11 Validator accepts by returning an empty string and refuses by returning the message;
    // it may rewrite the text it is handed. The second argument is the description shown in the
    // help, for example 0 to 15. tr is captured by reference, so the Messages must outlive the
    // app, as in run, where it is declared before the app.
    return CLI::Validator(
        [least, most, &tr](std::string& text) {
            const auto v = readWhole(text);
            if (!v || *v < least || *v > most)
                return strf(tr("%s is not a whole number from %lld to %lld"), text.c_str(), least, most);
            // std::to_string gives the canonical form, so 007 becomes 7 and -0 becomes 0 before
            // CLI11 converts it.
            text = std::to_string(*v);
            return std::string();
        },
        strf(tr("%lld to %lld"), least, most));
}

// Like wholeBetween with no upper bound; a number too large for long long fails readWhole and gets
// the same refusal.
CLI::Validator wholeAtLeast(long long least, const Messages& tr) {
    return CLI::Validator(
        [least, &tr](std::string& text) {
            const auto v = readWhole(text);
            if (!v || *v < least)
                return strf(tr("%s is not a whole number of %lld or more"), text.c_str(), least);
            text = std::to_string(*v);
            return std::string();
        },
        strf(tr("%lld or more"), least));
}

// Both bounds are inclusive, so for --risk-cap 0 and 1 are both accepted; %g prints such bounds as
// 0 and 1 in the message and the help.
CLI::Validator fractionBetween(double least, double most, const Messages& tr) {
    return CLI::Validator(
        [least, most, &tr](std::string& text) {
            const auto v = readFraction(text);
            if (!v || *v < least || *v > most)
                return strf(tr("%s is not a number from %g to %g"), text.c_str(), least, most);
            // %.17g keeps every digit a double needs, so CLI11 reads back exactly the value tested
            // here; 0.05, for instance, is written back as 0.050000000000000003.
            text = strf("%.17g", *v);
            return std::string();
        },
        strf(tr("%g to %g"), least, most));
}

// Bounded by kProcessingCap, and shared by --from, --to, --level and --goal-level.
CLI::Validator levelCheck(const Messages& tr) { return wholeBetween(0, kProcessingCap, tr); }

// A streak correction the game can give a player, and no other: a question
// about one it never reaches has no answer worth printing.
CLI::Validator streakCheck(const Messages& tr) {
    // The help shows only the range from kLeastStreak to kMostStreak, while a refusal lists the
    // steps reachableStreak allows.
    return CLI::Validator(
        [&tr](std::string& text) {
            const auto v = readWhole(text);
            // The range test runs before the cast to int, so a long long beyond int is refused
            // rather than narrowed before reachableStreak sees it.
            if (!v || *v < kLeastStreak || *v > kMostStreak || !reachableStreak(static_cast<int>(*v))) {
                return strf(tr("%s is not a streak correction the game reaches: 0, or 5, 8, 11 ... %d after "
                               "failures, or -5, -8, -11 ... %d after successes"),
                            text.c_str(), kMostStreak, kLeastStreak);
            }
            text = std::to_string(*v);
            return std::string();
        },
        strf(tr("%lld to %lld"), static_cast<long long>(kLeastStreak), static_cast<long long>(kMostStreak)));
}

// Turns one of the values' names into the value for an enum option and
// refuses any other text. (CLI11's CheckedTransformer would also take the
// enum's number, and its help lists those numbers.)
template <class E, std::size_t N>
CLI::Validator namedValue(const std::array<E, N>& values, std::string_view (*key)(E), const Messages& tr) {
    // The accepted names are joined in braces for the help and the refusal, for example
    // {seven,helmet,shoe} from kFamilies.
    std::string list;
    for (const E v : values) list += (list.empty() ? "" : ",") + std::string(key(v));
    list = "{" + list + "}";
    return CLI::Validator(
        [values, key, list, &tr](std::string& text) {
            for (const E v : values) {
                if (text == key(v)) {
                    // The name becomes the enum's number as text, which CLI11 then converts into
                    // E. Matching is exact and case-sensitive, and a number typed by the user
                    // matches no name, so it is refused.
                    text = std::to_string(static_cast<int>(v));
                    return std::string();
                }
            }
            return strf(tr("%s not in %s"), text.c_str(), list.c_str());
        },
        list);
}

constexpr std::array kLanguages = {Language::Chinese, Language::English};

// Only Chinese maps to zh; any other Language gives en.
std::string_view languageKey(Language l) { return l == Language::Chinese ? "zh" : "en"; }

// Runs the command once its options are read, with the prices of --prices
// (given before or after the command's name) for those that price. What the
// command refuses is raised as the parse error it stands for, so that it is
// reported (and translated) as CLI11's own errors are, with their exit
// status.
template <class Options>
void runWith(CLI::App* cmd, std::shared_ptr<Options> o, int (*run)(const Options&, const Messages&), int& rc,
             const std::string& prices, const Messages& tr) {
    // The callback owns the options struct through the shared_ptr, which keeps alive the fields
    // CLI11 writes into after the add function returns. CLI11 runs it after the whole line is
    // parsed, so prices already holds --prices from either side of the command name. rc, prices
    // and tr are captured by reference and must outlive the parse, as run's locals do.
    cmd->callback([o = std::move(o), run, &rc, &prices, &tr] {
        try {
            // Structs without a prices member drop this line at compile time. Prices are read only
            // here, once parsing is over, because --prices may follow the command name.
            if constexpr (requires { o->prices; }) o->prices = readPrices(prices, tr);
            rc = run(*o, tr);
        } catch (const MissingOption& e) {
            // RequiredError with its own exit code gives the status CLI11 uses for a missing
            // required option.
            throw CLI::RequiredError(e.what(), CLI::ExitCodes::RequiredError);
        } catch (const InvalidOption& e) {
            // ValidationError built from a name and a reason is worded as CLI11 words a failed
            // check on that option.
            throw CLI::ValidationError(e.option(), e.what());
        }
    });
}

// The check of --prices: the list read as the command will read it.
CLI::Validator pricesCheck(const Messages& tr) {
    // Parses the list as the command will and discards the result; only InvalidOption becomes a
    // refusal. The text is left as given, so an @FILE list is read here and again when the command
    // runs. The empty description adds nothing to the help line.
    return CLI::Validator(
        [&tr](std::string& text) {
            try {
                readPrices(text, tr);
            } catch (const InvalidOption& e) {
                return std::string(e.what());
            }
            return std::string();
        },
        "");
}

// The Monte Carlo options of process and punch.
void addSampleOptions(CLI::App* cmd, SampleOptions& o, const Messages& tr) {
    // --monte-carlo keeps its default of 0 when absent.
    cmd->add_option("--monte-carlo", o.runs,
                    tr("Also simulate N runs and show the means with their standard errors"))
        ->check(wholeAtLeast(0, tr));
    // The seed is checked as a long long and stored into a uint64_t, so a seed above the long long
    // maximum fails readWhole and is refused.
    cmd->add_option("--seed", o.seed, tr("Seed of the simulation (same seed, same figures)"))
        ->check(wholeAtLeast(0, tr))
        ->capture_default_str();
    cmd->add_option("--threads", o.threads, tr("Threads of the simulation"))
        ->check(wholeBetween(1, 256, tr))
        ->capture_default_str();
}

// Required on every subcommand that takes it. The transform turns the key into the enum's number,
// and type_name replaces the numeric type CLI11 would otherwise show.
void addFamilyOption(CLI::App* cmd, Family& family, const char* help, const Messages& tr) {
    cmd->add_option("--family", family, help)
        ->required()
        ->transform(namedValue(kFamilies, familyKey, tr))
        ->type_name("TEXT");
}

// The options live on the heap and are shared with the callback made by runWith, since CLI11 fills
// them during a parse that happens after this function has returned.
void addProcessCommand(CLI::App& app, int& rc, const std::string& prices, const Messages& tr) {
    auto o = std::make_shared<ProcessOptions>();
    auto* cmd = app.add_subcommand(
        "process", tr("Attempts, gold and 万年玄石 to raise a piece from one level to another"));
    cmd->add_option("--from", o->from, tr("Level now (0-15)"))->required()->check(levelCheck(tr));
    // Optional: when absent, the ProcessOptions default stays, and capture_default_str shows it in
    // the help.
    cmd->add_option("--streak", o->streak, tr("Streak correction now, in percentage points"))
        ->check(streakCheck(tr))
        ->capture_default_str();
    cmd->add_option("--to", o->to, tr("Target level (0-15)"))->required()->check(levelCheck(tr));
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    addSampleOptions(cmd, o->sample, tr);
    runWith(cmd, o, runProcess, rc, prices, tr);
}

void addPunchCommand(CLI::App& app, int& rc, const std::string& prices, const Messages& tr) {
    auto o = std::make_shared<PunchOptions>();
    auto* cmd = app.add_subcommand("punch", tr("Chance of completing a piece's holes and what it costs"));
    addFamilyOption(cmd, o->family, tr("seven (weapons, garments), helmet, or shoe (shoes, shield)"), tr);
    cmd->add_option("--holes", o->holes, tr("Holes the piece has now"))->check(wholeAtLeast(0, tr));
    // A comma list whose items are checked one by one, so 0,0,1,8 gives four counts, from hole 1
    // on.
    cmd->add_option("--boost", o->boost,
                    tr("Boost items per attempt for each hole from hole 1, e.g. 0,0,1,8 (default none)"))
        ->check(wholeAtLeast(0, tr))
        ->delimiter(',');
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    addSampleOptions(cmd, o->sample, tr);
    runWith(cmd, o, runPunch, rc, prices, tr);
}

void addPlanCommand(CLI::App& app, int& rc, const std::string& prices, const Messages& tr) {
    auto o = std::make_shared<PlanOptions>();
    auto* cmd = app.add_subcommand("plan", tr("The best boost items per hole for a goal"));
    addFamilyOption(cmd, o->family, tr("seven, helmet or shoe"), tr);
    // Converted from its name by the same transform as --family, and required.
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
    runWith(cmd, o, runPlan, rc, prices, tr);
}

void addLuckCommand(CLI::App& app, int& rc, const std::string& prices, const Messages& tr) {
    auto o = std::make_shared<LuckOptions>();
    auto* cmd = app.add_subcommand("luck", tr("Where a session's spending falls among all players"));
    cmd->add_option("--from", o->from, tr("Level the session started from"))
        ->required()
        ->check(levelCheck(tr));
    cmd->add_option("--streak", o->streak, tr("Streak correction at the start"))
        ->check(streakCheck(tr))
        ->capture_default_str();
    cmd->add_option("--to", o->to, tr("Level the session reached"))->required()->check(levelCheck(tr));
    // Neither --attempts nor --gold is required here. The pointers are kept only to link the two
    // with excludes.
    auto* byAttempts = cmd->add_option("--attempts", o->attempts, tr("Attempts the session took"))
                           ->check(wholeAtLeast(0, tr));
    auto* byGold =
        cmd->add_option("--gold", o->gold, tr("Gold the session spent"))->check(wholeAtLeast(0, tr));
    // Giving both raises CLI11's ExcludesError, which translatedError rewords.
    byAttempts->excludes(byGold);
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    cmd->footer(
        // xgettext:no-c-format
        tr("Luckier than X % of players: X is the share of players who needed more than the session,\n"
           "plus half of those who needed exactly as much (the JSON's percentile). The advisor shows\n"
           "the same figure."));
    runWith(cmd, o, runLuck, rc, prices, tr);
}

// --holes, --level, --streak, --goal-level and --chart keep their BudgetOptions defaults when
// absent.
void addBudgetCommand(CLI::App& app, int& rc, const std::string& prices, const Messages& tr) {
    auto o = std::make_shared<BudgetOptions>();
    auto* cmd = app.add_subcommand(
        "budget", tr("Chance of reaching a goal within a budget of gold, from any state, at your prices"));
    addFamilyOption(cmd, o->family, tr("seven, helmet or shoe"), tr);
    cmd->add_option("--holes", o->holes, tr("Holes the piece has now"))
        ->check(wholeAtLeast(0, tr))
        ->capture_default_str();
    cmd->add_option("--level", o->level, tr("Level the piece has now (0-15)"))
        ->check(levelCheck(tr))
        ->capture_default_str();
    cmd->add_option("--streak", o->streak, tr("Streak correction now, in percentage points"))
        ->check(streakCheck(tr))
        ->capture_default_str();
    cmd->add_option("--goal-level", o->goalLevel, tr("Level to reach (0-15)"))
        ->check(levelCheck(tr))
        ->capture_default_str();
    // Bounded only by kMostHoles. A count above what the family takes passes here and is refused
    // by runBudget as InvalidOption, which runWith turns into a ValidationError.
    cmd->add_option("--goal-holes", o->goalHoles, tr("Holes to reach (by default all the piece takes)"))
        ->check(wholeBetween(0, kMostHoles, tr));
    // The advisor's range: 1 万 to 100 亿.
    cmd->add_option("--budget", o->budget, tr("Gold to spend at most: the chance of the goal within it"))
        ->check(wholeBetween(kLeastBudget, kMostBudget, tr));
    // The chart's points after the zero budget: from 1 to 100.
    cmd->add_option("--chart", o->chart, tr("Budgets in the table of chance by budget, after none"))
        ->check(wholeBetween(1, 100, tr))
        ->capture_default_str();
    // Each comma-separated item is transformed on its own, so helmet,seven,shoe fills the vector
    // in that order. Nothing here refuses a family given twice.
    cmd->add_option("--spares", o->spares,
                    tr("The other pieces the profession still has, e.g. helmet,seven,shoe: the chance\n"
                       "that all are lost before one reaches the goal, and plans that keep it low"))
        ->transform(namedValue(kFamilies, familyKey, tr))
        ->type_name("TEXT")
        ->delimiter(',');
    cmd->add_flag("--json", o->json, tr("Print JSON for scripts"));
    cmd->footer(
        tr("Costs are in gold at the prices of --prices. Punching costs are summed on a grid of a few coins\n"
           "with every attempt's cost rounded down and again rounded up; the chance shown is the middle of\n"
           "the two, within 0.005 points of the exact one (or followed by how far it may be off)."));
    runWith(cmd, o, runBudget, rc, prices, tr);
}

void addReportCommand(CLI::App& app, int& rc, const std::string& prices, const Messages& tr) {
    auto o = std::make_shared<ReportOptions>();
    auto* cmd = app.add_subcommand("report", tr("Write a self-contained HTML report with charts"));
    // --html is required and takes any text.
    cmd->add_option("--html", o->html, tr("File to write"))->required();
    runWith(cmd, o, runReport, rc, prices, tr);
}

// Declared twice: once on the throwaway app of languageAsked with English messages, and once on
// the real app with tr. type_name hides the enum's numeric type.
void addLanguageOption(CLI::App& app, std::optional<Language>& language, const Messages& tr) {
    app.add_option("--lang", language,
                   tr("Language of the output, zh (Simplified Chinese) or en (English); by default\n"
                      "the locale's, from LANGUAGE, LC_ALL, LC_MESSAGES or LANG"))
        ->transform(namedValue(kLanguages, languageKey, tr))
        ->type_name("TEXT");
}

// The subcommands; the one given leaves its exit status in `rc`.
void addCommands(CLI::App& app, int& rc, const std::string& prices, const Messages& tr) {
    // CLI11 lists subcommands in the help in the order they are added here.
    addProcessCommand(app, rc, prices, tr);
    addPunchCommand(app, rc, prices, tr);
    addPlanCommand(app, rc, prices, tr);
    addBudgetCommand(app, rc, prices, tr);
    addLuckCommand(app, rc, prices, tr);
    addReportCommand(app, rc, prices, tr);
}

// CLI11's help, with translated labels and the description column placed by
// display width, so that Chinese names and types keep it straight.
class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(const Messages& tr);
    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override;
    std::string make_option(const CLI::Option* opt, bool is_positional) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;
    std::string make_subcommand(const CLI::App* sub) const override;

private:
    std::string entry(const std::string& name, const std::string& description) const;
};

// Registers, for each label CLI11 looks up, the words of tr. The English word is the key, so
// get_label then returns the translation.
HelpFormatter::HelpFormatter(const Messages& tr) {
    for (const char* word : {N_("Usage"), N_("OPTIONS"), N_("SUBCOMMAND"), N_("SUBCOMMANDS"), N_("REQUIRED"),
                             N_("Excludes"), N_("Options"),
                             // TRANSLATORS: the kinds of value an option takes, shown in the help.
                             N_("INT"), N_("UINT"), N_("FLOAT"), N_("TEXT")}) {
        label(word, tr(word));
    }
}

std::string HelpFormatter::make_group(std::string group, bool is_positional,
                                      std::vector<const CLI::Option*> opts) const {
    // Group names such as OPTIONS pass through get_label before CLI11 formats the group.
    return CLI::Formatter::make_group(get_label(group), is_positional, std::move(opts));
}

// What an option excludes goes under its description, in the description's
// column, rather than past the end of the option's name.
std::string HelpFormatter::make_option(const CLI::Option* opt, bool is_positional) const {
    // make_option_opts gives the type, the check's description and, last, the Excludes label with
    // the names it excludes. That last part is found by its translated label.
    std::string opts = make_option_opts(opt);
    std::string description = make_option_desc(opt);
    const std::size_t excludes = opts.find(" " + get_label("Excludes") + ":");
    if (excludes != std::string::npos) {
        // The part from the label on, without the space before it (the +1), becomes a new line of
        // the description, which entry indents to the description column.
        description += (description.empty() ? "" : "\n") + opts.substr(excludes + 1);
        opts.erase(excludes);
    }
    return entry(make_option_name(opt, is_positional) + opts, description);
}

// The kind of value comes first (" INT:0 to 15 REQUIRED"); CLI11 looks up a
// label for the whole text, so the kind is translated here.
std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    // For example, with " INT:0 to 15 REQUIRED", the first separator after position 0 is the colon
    // at 4, so "INT" is looked up and the rest is kept from the colon. With no separator, min with
    // size takes the whole tail as the kind.
    std::string opts = CLI::Formatter::make_option_opts(opt);
    // Text without a leading space, including the empty text of a flag, carries no kind to
    // translate.
    if (opts.empty() || opts[0] != ' ') return opts;
    const std::size_t end = std::min(opts.find_first_of(":= ", 1), opts.size());
    return " " + get_label(opts.substr(1, end - 1)) + opts.substr(end);
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    // get_display_name(true) includes the subcommand's aliases in the name column.
    return entry(sub->get_display_name(true), sub->get_description());
}

// The padding is counted by displayWidth, so wide characters take the columns they fill on screen.
// With a column of 30, "  --from" is 8 wide and gets 22 spaces. A name that reaches the column
// puts its description on the next line. After each newline in the description comes a full column
// of indent.
std::string HelpFormatter::entry(const std::string& name, const std::string& description) const {
    std::string out = "  " + name;
    const std::size_t width = displayWidth(out);
    const std::string indent(column_width_, ' ');
    if (!description.empty()) {
        out += width >= column_width_ ? "\n" + indent : std::string(column_width_ - width, ' ');
        for (const char c : description) {
            out += c;
            if (c == '\n') out += indent;
        }
    }
    return out + "\n";
}

// rfind from position 0 can only match at the start.
bool startsWith(std::string_view text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// By type: CLI11 names some errors after the command that raised them.
template <class T>
bool isA(const CLI::Error& e) {
    return dynamic_cast<const T*>(&e) != nullptr;
}

// CLI11 2.1 words its parse errors in English only; the ones this command
// can meet are recognised by their fixed words and said again. Errors
// raised by this command's own checks are already in the chosen language.
std::string translatedError(const CLI::Error& e, const Messages& tr) {
    std::string what = e.what();
    // English output keeps CLI11's text unchanged.
    if (tr.language() == Language::English) return what;
    if (isA<CLI::RequiredError>(e)) {
        // This exact wording comes from require_subcommand(1) when no command is given. It is
        // tested before the general " is required" ending, which it also has.
        if (what == "A subcommand is required") return tr("A command is required");
        constexpr std::string_view kRequired = " is required";
        // For example, "--family is required" gives the translated sentence with --family put into
        // it.
        if (endsWith(what, kRequired))
            return strf(tr("%s is required"), what.substr(0, what.size() - kRequired.size()).c_str());
    } else if (isA<CLI::ExtrasError>(e)) {
        // CLI11 words this one way for a single unexpected argument and another way for several.
        for (const std::string_view prefix :
             {"The following arguments were not expected: ", "The following argument was not expected: "}) {
            if (startsWith(what, prefix))
                return strf(tr("Not understood: %s"), what.substr(prefix.size()).c_str());
        }
    } else if (isA<CLI::ExcludesError>(e)) {
        // 10 is the length of " excludes ", so "--attempts excludes --gold" splits into --attempts
        // and --gold.
        const std::size_t at = what.find(" excludes ");
        if (at != std::string::npos)
            return strf(tr("%s cannot be given together with %s"), what.substr(0, at).c_str(),
                        what.substr(at + 10).c_str());
    } else if (isA<CLI::ArgumentMismatch>(e)) {
        const std::size_t colon = what.find(':');
        // A colon with " missing" at the end means a value was left out; any other mismatch with a
        // colon is about the count of values.
        if (colon != std::string::npos && endsWith(what, " missing"))
            return strf(tr("%s needs a value"), what.substr(0, colon).c_str());
        if (colon != std::string::npos)
            return strf(tr("%s was given the wrong number of values"), what.substr(0, colon).c_str());
    } else if (isA<CLI::ConversionError>(e)) {
        constexpr std::string_view kPrefix = "Could not convert: ";
        const std::size_t equals = what.find(" = ");
        // Splits "Could not convert: NAME = VALUE" into the name and the value; the 3 skips " = ".
        if (startsWith(what, kPrefix) && equals != std::string::npos)
            return strf(tr("%s: cannot read %s"),
                        what.substr(kPrefix.size(), equals - kPrefix.size()).c_str(),
                        what.substr(equals + 3).c_str());
    }
    // Wordings not matched above fall through in CLI11's English.
    return what;
}

// What a parse error says, in the language of `tr`, then how to get help.
std::string failureMessage(const CLI::Error& e, const Messages& tr) {
    // --help is passed in as an argument, so a translation cannot change the flag's name.
    return translatedError(e, tr) + "\n" + strf(tr("Run with %s for more information."), "--help") + "\n";
}

// --lang decides the words of the help itself, so it is read before the
// command line is declared; a bad value is reported by the full parse.
std::optional<Language> languageAsked(int argc, char** argv) {
    // This first pass knows only --lang and allows extras, so every other argument is left over
    // rather than refused. set_help_flag() with no name removes -h and --help, so they cannot
    // print the help and exit here. Any error, such as an unknown --lang value, gives nullopt, and
    // the full parse later reports it in the locale's language.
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

// The program's own flags, help layout and error messages.
void describeApp(CLI::App& app, const Messages& tr) {
    app.formatter(std::make_shared<HelpFormatter>(tr));
    // Every parse error, including those rethrown by runWith, is printed through failureMessage.
    // tr lives until run returns.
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
           "  furnace-odds budget --family seven --budget 50000000 --prices boost=9000\n"
           "  furnace-odds luck --from 0 --to 10 --attempts 600\n"
           "  furnace-odds report --html odds.html --lang zh\n\n"
           "Run 'furnace-odds COMMAND --help' for the options of a command."));
    // fallthrough lets an option that a subcommand does not know, such as --prices after the
    // command's name, go to the main app. require_subcommand(1) asks for exactly one command.
    app.fallthrough();
    app.require_subcommand(1);
}

}  // namespace

int run(int argc, char** argv) {
    // chooseMessages gets nullopt when --lang was absent or unreadable. When it gives no messages
    // at all, run ends with status 1 before any parse.
    const std::optional<Messages> messages = chooseMessages(languageAsked(argc, argv));
    if (!messages) return 1;
    const Messages& tr = *messages;

    // Declared after messages, so it is destroyed first, and tr outlives every validator and
    // callback that refers to it.
    CLI::App app{
        tr("Exact odds of the furnaces: what processing and punching cost at your prices, how the\n"
           "costs spread, which boost items to place, how likely a goal is within a budget, and how\n"
           "lucky a session was."),
        "furnace-odds"};
    describeApp(app, tr);
    std::optional<Language> language;
    addLanguageOption(app, language, tr);
    // Filled and checked during the parse. The subcommand's callback reads it through the
    // reference held by runWith.
    std::string prices;
    app.add_option("--prices", prices,
                   tr("Your prices in gold, over the built-in ones, e.g. stone=200,boost=9000,tier1=400\n"
                      "(stone: one 万年玄石, boost: one boost item, tier1 to tier7: one material unit);\n"
                      "@FILE reads the same items from a file, one a line if you like"))
        ->check(pricesCheck(tr))
        ->type_name("TEXT");
    // Stays 0 when no callback runs, for example with --help or --version.
    int rc = 0;
    addCommands(app, rc, prices, tr);
    // On any CLI::Error this returns from run with the status of app.exit, after printing the
    // failure message. Errors thrown inside a callback leave through the same path, because
    // callbacks run within the parse.
    CLI11_PARSE(app, argc, argv);
    return rc;
}

}  // namespace furnace::odds
