#pragma once

// furnace-odds report: its options and its work.
#include <string>

#include "odds/prices.h"
#include "odds_report/messages.h"

namespace furnace::odds {

struct ReportOptions {
    Prices prices;     // from --prices
    std::string html;  // the file to write
};

int runReport(const ReportOptions& o, const Messages& tr);

}  // namespace furnace::odds
