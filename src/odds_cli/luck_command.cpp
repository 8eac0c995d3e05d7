// furnace-odds luck: where a session's spending falls among all players.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "model/processing.h"
#include "odds/process_odds.h"
#include "odds_cli/command.h"
#include "odds_cli/help.h"

namespace furnace::odds {
namespace {

struct LuckOptions {
    int from = 0;
    int streak = 0;
    int to = kProcessingCap;
    std::optional<std::int64_t> attempts;
    std::optional<std::int64_t> gold;
    bool json = false;
};

void printLuckJson(const LuckOptions& o, std::int64_t spent, const Luck& luck) {
    printJson({{"from", o.from},
               {"streak", o.streak},
               {"to", o.to},
               {"measure", o.attempts.has_value() ? "attempts" : "gold"},
               {"spent", spent},
               {"percentile", 100.0 * luck.atMost},
               {"share_needing_at_most", luck.atMost},
               {"share_needing_more", luck.more}});
}

int runLuck(const LuckOptions& o, const Messages& tr) {
    if (!o.attempts && !o.gold)
        throw CLI::RequiredError(tr("--attempts or --gold is required"), CLI::ExitCodes::RequiredError);
    const ProcessChain chain({o.from, o.streak}, o.to);
    const bool byAttempts = o.attempts.has_value();
    const Distribution d = byAttempts ? attemptsDistribution(chain) : goldDistribution(chain);
    const std::int64_t spent = byAttempts ? *o.attempts : *o.gold;
    const Luck luck = luckOf(d, spent);
    if (o.json) {
        printLuckJson(o, spent, luck);
        return 0;
    }
    std::printf(byAttempts ? tr("From +%d to +%d with %lld attempts: percentile %.2f\n")
                           : tr("From +%d to +%d with %lld gold: percentile %.2f\n"),
                o.from, o.to, static_cast<long long>(spent), 100.0 * luck.atMost);
    std::printf(tr("%.2f%% of players need at most that much; %.2f%% need more.\n"), 100.0 * luck.atMost,
                100.0 * luck.more);
    return 0;
}

}  // namespace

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

}  // namespace furnace::odds
