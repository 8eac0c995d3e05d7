// furnace-odds report: the HTML report, written to a file.
#include "odds_cli/report_command.h"

#include <cstdio>
#include <fstream>

#include "odds_report/report.h"

namespace furnace::odds {

int runReport(const ReportOptions& o, const Messages& tr) {
    const std::string& path = o.html;
    std::ofstream out(path, std::ios::binary);
    writeReport(out, tr, o.prices);
    if (!out) {
        std::fprintf(stderr, tr("furnace-odds: cannot write %s\n"), path.c_str());
        return 1;
    }
    std::printf(tr("Wrote %s\n"), path.c_str());
    return 0;
}

}  // namespace furnace::odds
