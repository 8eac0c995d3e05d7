#pragma once

// The command line of furnace-odds: every subcommand's options and their
// checks. CLI11 is slow to compile, so only options.cpp and main.cpp include
// it; the subcommands get their options as plain structs.
#include <CLI/CLI.hpp>
#include <optional>

#include "odds_report/messages.h"

namespace furnace::odds {

void addLanguageOption(CLI::App& app, std::optional<Language>& language, const Messages& tr);

// The subcommands; the one given leaves its exit status in `rc`.
void addCommands(CLI::App& app, int& rc, const Messages& tr);

}  // namespace furnace::odds
