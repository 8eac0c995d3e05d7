#pragma once

// furnace-odds luck: its options and its work.
#include <cstdint>
#include <optional>

#include "model/processing.h"
#include "odds_report/messages.h"

namespace furnace::odds {

struct LuckOptions {
    int from = 0;
    int streak = 0;
    int to = kProcessingCap;
    std::optional<std::int64_t> attempts;
    std::optional<std::int64_t> gold;
    bool json = false;
};

// Throws MissingOption when neither attempts nor gold is given.
int runLuck(const LuckOptions& o, const Messages& tr);

}  // namespace furnace::odds
