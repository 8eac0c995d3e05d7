#pragma once

// What the subcommands of furnace-odds share. Each adds itself to the
// command line; its callback leaves the exit status in `rc`.
#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "odds/monte_carlo.h"
#include "odds/punch_odds.h"
#include "odds_cli/json.h"
#include "odds_report/format.h"
#include "odds_report/messages.h"

namespace furnace::odds {

void addProcessCommand(CLI::App& app, int& rc, const Messages& tr);
void addPunchCommand(CLI::App& app, int& rc, const Messages& tr);
void addPlanCommand(CLI::App& app, int& rc, const Messages& tr);
void addLuckCommand(CLI::App& app, int& rc, const Messages& tr);
void addReportCommand(CLI::App& app, int& rc, const Messages& tr);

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

CLI::Validator levelCheck(const Messages& tr);
void printJson(const Json& j);

// The Monte Carlo options of process and punch.
struct SampleOptions {
    std::int64_t runs = 0;
    std::uint64_t seed = 1;
    int threads = 2;
};

void addSampleOptions(CLI::App* cmd, SampleOptions& o, const Messages& tr);
// The "monte_carlo" object: how the sample was drawn, then its estimates.
Json sampleJson(std::int64_t runs, const SampleOptions& o);
Json estimateJson(const Estimate& e);
void printSampleHeading(std::int64_t runs, const SampleOptions& o, const Messages& tr);

// The family option and the figures of a punching plan, for punch and plan.
void addFamilyOption(CLI::App* cmd, Family& family, const char* help, const Messages& tr);
void addPunchFigures(Json& j, const PunchOdds& o);
void printPunchFigures(Family f, int holes, const BoostPlan& plan, const PunchOdds& o, const Messages& tr);

}  // namespace furnace::odds
