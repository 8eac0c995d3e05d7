#pragma once

#include <iosfwd>
#include <string>

#include "odds_report/messages.h"

namespace furnace::odds {

// A self-contained HTML page: the spread of attempts and gold to +10 and
// +15 from a fresh piece, and what the boost plans buy for each family.
// Charts are inline SVG; nothing is fetched.
std::string htmlReport(const Messages& tr);

// The page in a language. The Chinese one needs the message catalogue
// (see catalogueFile): std::runtime_error when it is missing.
void writeReport(std::ostream& out, const Messages& tr);
void writeReport(std::ostream& out, Language language);

}  // namespace furnace::odds
