#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace furnace::odds {

// Keys stay in the order the command writes them.
using Json = nlohmann::ordered_json;

// Compact text of `j`. Fractions are written with 17 significant digits
// (non-finite ones as null), as this command always has: scripts compare
// the figures as text. Everything else is the library's own output.
std::string jsonText(const Json& j);

}  // namespace furnace::odds
