// furnace-odds report: the HTML report, written to a file.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "odds_cli/command.h"
#include "odds_report/report.h"

namespace furnace::odds {
namespace {

int runReport(const std::string& path, const Messages& tr) {
    std::ofstream out(path, std::ios::binary);
    writeReport(out, tr);
    if (!out) {
        std::fprintf(stderr, tr("furnace-odds: cannot write %s\n"), path.c_str());
        return 1;
    }
    std::printf(tr("Wrote %s\n"), path.c_str());
    return 0;
}

}  // namespace

void addReportCommand(CLI::App& app, int& rc, const Messages& tr) {
    auto path = std::make_shared<std::string>();
    auto* cmd = app.add_subcommand("report", tr("Write a self-contained HTML report with charts"));
    cmd->add_option("--html", *path, tr("File to write"))->required();
    cmd->callback([path, &rc, &tr] { rc = runReport(*path, tr); });
}

}  // namespace furnace::odds
