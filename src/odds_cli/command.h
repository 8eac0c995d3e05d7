#pragma once

// What the subcommands of furnace-odds share. Their options reach them as
// plain structs (NAME_command.h), filled in by command_line.cpp: CLI11 is
// slow to compile, so only that file sees it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/catalogue.h"
#include "odds/punch_odds.h"
#include "odds_report/format.h"
#include "odds_report/messages.h"

namespace furnace::odds {

// The Monte Carlo options of process and punch.
struct SampleOptions {
    std::int64_t runs = 0;
    std::uint64_t seed = 1;
    int threads = 2;
};

void printSampleHeading(std::int64_t runs, const SampleOptions& o, const Messages& tr);

// The figures of a punching plan, for punch and plan.
void printPunchFigures(Family f, int holes, const BoostPlan& plan, const PunchOdds& o, const Prices& prices,
                       const Messages& tr);

// What a command refuses once its options have passed their own checks. The
// command line reports it as the parse error it stands for, with that exit
// status and in the same words.
class MissingOption : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidOption : public std::runtime_error {
public:
    InvalidOption(std::string option, const std::string& why)
        : std::runtime_error(why), option_(std::move(option)) {}
    const std::string& option() const { return option_; }

private:
    std::string option_;
};

}  // namespace furnace::odds
