#pragma once

// --prices: the player's own prices, over the built-in ones.
#include <string>

#include "odds/prices.h"
#include "odds_report/messages.h"

namespace furnace::odds {

// Reads "stone=200,boost=9000,tier1=400": each item sets the price in gold
// of one 万年玄石, one boost item or one material unit of a tier (tier1 to
// tier7), a whole number from 1 to kMostPrice; items not named keep the
// built-in price. "@FILE" reads the same items from a file, where they may
// also stand on lines of their own and "#" starts a comment. Throws
// InvalidOption for --prices, saying why in the language of `tr`.
Prices readPrices(const std::string& text, const Messages& tr);

// The prices as the commands print them: one line, the same figures in
// every language.
std::string pricesLine(const Prices& p, const Messages& tr);

}  // namespace furnace::odds
