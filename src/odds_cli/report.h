#pragma once

#include <string>

namespace furnace::odds {

// A self-contained HTML page: the spread of attempts and gold to +10 and
// +15 from a fresh piece, and what the boost plans buy for each family.
// Charts are inline SVG; nothing is fetched.
std::string htmlReport();

}  // namespace furnace::odds
