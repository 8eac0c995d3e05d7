#include "odds_cli/command.h"

#include <cstdio>

#include "model/processing.h"
#include "odds_cli/help.h"

namespace furnace::odds {

CLI::Validator levelCheck(const Messages& tr) { return wholeBetween(0, kProcessingCap, tr); }

void printJson(const Json& j) { std::printf("%s\n", jsonText(j).c_str()); }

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

Json sampleJson(std::int64_t runs, const SampleOptions& o) {
    return {{"runs", runs}, {"seed", o.seed}, {"threads", o.threads}};
}

Json estimateJson(const Estimate& e) { return {{"mean", e.mean}, {"stderr", e.stderror}}; }

void printSampleHeading(std::int64_t runs, const SampleOptions& o, const Messages& tr) {
    std::printf(tr("\nMonte Carlo, %lld runs (seed %llu, %d threads), mean +- standard error:\n"),
                static_cast<long long>(runs), static_cast<unsigned long long>(o.seed), o.threads);
}

}  // namespace furnace::odds
