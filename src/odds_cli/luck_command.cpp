// furnace-odds luck: where a session's spending falls among all players.
#include "odds_cli/luck_command.h"

#include <cstdint>
#include <cstdio>

#include "odds/percent.h"
#include "odds/process_odds.h"
#include "odds_cli/command.h"
#include "odds_cli/json.h"

namespace furnace::odds {
namespace {

// The JSON result. measure names whichever of --attempts or --gold was given, and percentile is
// the luckierThan share scaled to percent.
void printLuckJson(const LuckOptions& o, std::int64_t spent, const Luck& luck) {
    printJson({{"from", o.from},
               {"streak", o.streak},
               {"to", o.to},
               {"measure", o.attempts.has_value() ? "attempts" : "gold"},
               {"spent", spent},
               {"percentile", 100.0 * luck.luckierThan()},
               {"share_needing_at_most", luck.atMost},
               {"share_needing_as_much", luck.same},
               {"share_needing_more", luck.more}});
}

}  // namespace

int runLuck(const LuckOptions& o, const Messages& tr) {
    // CLI11 already refuses both options together but not neither, so this covers that case;
    // runWith turns the MissingOption into a RequiredError.
    if (!o.attempts && !o.gold) throw MissingOption(tr("--attempts or --gold is required"));
    const ProcessChain chain({o.from, o.streak}, o.to);
    const bool byAttempts = o.attempts.has_value();
    // The distribution matches the measure, so spent and d are always in the same unit.
    const Distribution d = byAttempts ? attemptsDistribution(chain) : goldDistribution(chain);
    const std::int64_t spent = byAttempts ? *o.attempts : *o.gold;
    const Luck luck = luckOf(d, spent);
    if (o.json) {
        printLuckJson(o, spent, luck);
        return 0;
    }
    // The format is chosen by the measure and takes the same arguments either way: from, to, spent
    // and the percentage text.
    std::printf(byAttempts ? tr("From +%d to +%d with %lld attempts: luckier than %s%% of players\n")
                           : tr("From +%d to +%d with %lld gold: luckier than %s%% of players\n"),
                o.from, o.to, static_cast<long long>(spent), percentText(luck.luckierThan()).c_str());
    // The last figure is atMost minus same, because the at-most share also counts the players who
    // needed exactly as much.
    std::printf(tr("%s%% of players need more, %s%% exactly as much, %s%% less.\n"),
                percentText(luck.more).c_str(), percentText(luck.same).c_str(),
                percentText(luck.atMost - luck.same).c_str());
    return 0;
}

}  // namespace furnace::odds
