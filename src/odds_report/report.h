#pragma once

#include <iosfwd>
#include <string>

#include "odds/prices.h"
#include "odds_report/messages.h"

namespace furnace::odds {

// A self-contained HTML page: the spread of attempts and gold to +10 and
// +15 from a fresh piece, the chance of the default goal by budget, and
// what the boost plans buy for each family, at the given prices (which it
// names). Charts are inline SVG; nothing is fetched.
std::string htmlReport(const Messages& tr, const Prices& prices = {});

// The page in a language. The Chinese one needs the message catalogue
// (see catalogueFile): std::runtime_error when it is missing.
void writeReport(std::ostream& out, const Messages& tr, const Prices& prices = {});
void writeReport(std::ostream& out, Language language, const Prices& prices = {});

}  // namespace furnace::odds
