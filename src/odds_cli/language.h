#pragma once

// The language of furnace-odds: --lang, else the locale's.
#include <optional>

#include "odds_report/messages.h"

namespace furnace::odds {

// The catalogue of the language asked for with --lang, else of the
// environment's. When the environment asks for Chinese and the catalogue is
// missing, English with a warning; --lang zh without its catalogue is an
// error (nullopt, the error written).
std::optional<Messages> chooseMessages(std::optional<Language> asked);

}  // namespace furnace::odds
