// furnace-odds process: what raising a piece from one level to another costs.
#include "odds_cli/process_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "odds/monte_carlo.h"
#include "odds/percent.h"
#include "odds/process_odds.h"
#include "odds_cli/json.h"
#include "odds_cli/prices_option.h"

namespace furnace::odds {
namespace {

// The spread of one quantity, written the same way for attempts, gold and stones: the exact mean
// next to the 50th, 90th and 99th percentiles of its distribution, the four figures the table form
// also shows.
Json spreadJson(double mean, const Distribution& d) {
    return {
        {"mean", mean}, {"p50", d.percentile(0.5)}, {"p90", d.percentile(0.9)}, {"p99", d.percentile(0.99)}};
}

// Writes every figure of the command as one JSON object; the "monte_carlo" member is added only
// when a sample was run, so its absence means the sample had zero runs.
void printProcessJson(const ProcessOptions& o, const ProcessOdds& odds,
                      const std::optional<ProcessSample>& mc) {
    Json j = {{"from", o.from},
              {"streak", o.streak},
              {"to", o.to},
              {"attempts", spreadJson(odds.means.attempts, odds.attempts)},
              {"gold", spreadJson(odds.means.gold, odds.gold)},
              {"stones", spreadJson(odds.means.stones, odds.stones)},
              {"prices", pricesJson(o.prices)},
              {"expected_cost", meansCost(odds.means, o.prices)}};
    // Grades 1 to kMaxProcessingGrade in order; index 0 of odds.hidden is skipped, so element k of
    // the JSON array is the chance for grade k+1.
    Json& hidden = j["hidden_grade_at_least"] = Json::array();
    for (int g = 1; g <= kMaxProcessingGrade; ++g) hidden.push_back(odds.hidden[static_cast<std::size_t>(g)]);
    if (mc) {
        // sampleJson supplies the sample's own keys; the three estimates are then added through
        // the reference into the same object.
        Json& m = j["monte_carlo"] = sampleJson(mc->runs, o.sample);
        m["attempts"] = estimateJson(mc->attempts);
        m["gold"] = estimateJson(mc->gold);
        m["stones"] = estimateJson(mc->stones);
    }
    printJson(j);
}

// The readable form: heading, price line, a table of means and percentiles, the average cost, then
// the hidden-grade chances, one line per grade.
void printProcessTable(const ProcessOptions& o, const ProcessOdds& odds, const Messages& tr) {
    std::printf(tr("Processing from +%d (streak correction %+d) to +%d\n"), o.from, o.streak, o.to);
    std::printf("%s\n", pricesLine(o.prices, tr).c_str());
    using Align = TextTable::Align;
    // The first column is left-aligned for the translated row names; the four figure columns are
    // right-aligned so the digits line up.
    TextTable table({{10, Align::Left}, {14}, {10}, {10}, {10}});
    table.row({"", tr("mean"), "p50", "p90", "p99"});
    // Means get two decimals; percentiles are whole values, printed with to_string.
    const auto row = [&table](const char* name, double mean, const Distribution& d) {
        table.row({name, strf("%.2f", mean), std::to_string(d.percentile(0.5)),
                   std::to_string(d.percentile(0.9)), std::to_string(d.percentile(0.99))});
    };
    row(tr("attempts"), odds.means.attempts, odds.attempts);
    row(tr("gold"), odds.means.gold, odds.gold);
    row(tr("stones"), odds.means.stones, odds.stones);
    std::printf("%s", table.text().c_str());
    // meansCost gives thousands of gold, which costText turns into a sum of gold in the reader's
    // form.
    std::printf(tr("\nEstimated cost on average: %s\n"),
                costText(meansCost(odds.means, o.prices), tr).c_str());
    std::printf("%s", tr("\nChance that the hidden grade reaches at least g on the way:\n"));
    for (int g = 1; g <= kMaxProcessingGrade; ++g) {
        // %9s pads the percent text to nine columns so the rows for each g line up.
        std::printf("  g = %d  %9s%%\n", g, percentText(odds.hidden[static_cast<std::size_t>(g)], 4).c_str());
    }
}

void printProcessSample(const ProcessSample& mc, const SampleOptions& o, const Messages& tr) {
    printSampleHeading(mc.runs, o, tr);
    using Align = TextTable::Align;
    TextTable sample({{8, Align::Left}, {0, Align::Left}});
    sample.row({tr("attempts"), strf("%.2f +- %.2f", mc.attempts.mean, mc.attempts.stderror)});
    sample.row({tr("gold"), strf("%.1f +- %.1f", mc.gold.mean, mc.gold.stderror)});
    sample.row({tr("stones"), strf("%.2f +- %.2f", mc.stones.mean, mc.stones.stderror)});
    std::printf("%s", sample.text("  ").c_str());
}

}  // namespace

// The exact odds are always computed; the Monte Carlo sample only when runs is above zero. JSON
// output replaces the table and sample text entirely, and both paths return 0.
int runProcess(const ProcessOptions& o, const Messages& tr) {
    const ProcessOdds odds = processOdds({o.from, o.streak}, o.to);
    std::optional<ProcessSample> mc;
    if (o.sample.runs > 0)
        mc = sampleProcess({o.from, o.streak}, o.to, o.sample.runs, o.sample.threads, o.sample.seed);
    if (o.json) {
        printProcessJson(o, odds, mc);
        return 0;
    }
    printProcessTable(o, odds, tr);
    if (mc) printProcessSample(*mc, o.sample, tr);
    return 0;
}

}  // namespace furnace::odds
