#pragma once

// The language of furnace-odds: --lang, else the locale's.
#include <CLI/CLI.hpp>
#include <optional>

#include "odds_report/messages.h"

namespace furnace::odds {

void addLanguageOption(CLI::App& app, std::optional<Language>& language, const Messages& tr);

// The catalogue of the language asked for. When the environment asks for
// Chinese and the catalogue is missing, English with a warning; --lang zh
// without its catalogue is an error (nullopt, the error written).
std::optional<Messages> chooseMessages(int argc, char** argv);

}  // namespace furnace::odds
