// furnace-odds: exact odds of processing and punching from the simulator's
// own rules, on the command line, in English or Simplified Chinese. Each
// subcommand lives in a file of its own (NAME_command.cpp).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "model/version.h"
#include "odds_cli/command.h"
#include "odds_cli/help.h"
#include "odds_cli/language.h"

namespace furnace::odds {
namespace {

// The program's own flags, help layout and error messages.
void describeApp(CLI::App& app, const Messages& tr) {
    app.formatter(std::make_shared<HelpFormatter>(tr));
    app.failure_message([&tr](const CLI::App*, const CLI::Error& e) { return failureMessage(e, tr); });
    app.set_help_flag("-h,--help", tr("Print this help message and exit"));
    app.set_version_flag("--version", "furnace-odds " + std::string(kVersion),
                         tr("Display program version information and exit"));
    // Subcommands take these over: their group's name, the footer, and
    // --lang given after the command's name.
    app.group(tr("Subcommands"));
    app.footer(
        tr("Examples:\n"
           "  furnace-odds process --from 0 --to 15\n"
           "  furnace-odds punch --family seven --boost 0,0,0,1,8,26,46 --json\n"
           "  furnace-odds plan --family helmet --goal capped --risk-cap 0.05\n"
           "  furnace-odds luck --from 0 --to 10 --attempts 600\n"
           "  furnace-odds report --html odds.html --lang zh\n\n"
           "Run 'furnace-odds COMMAND --help' for the options of a command."));
    app.fallthrough();
    app.require_subcommand(1);
}

int run(int argc, char** argv) {
    const std::optional<Messages> messages = chooseMessages(argc, argv);
    if (!messages) return 1;
    const Messages& tr = *messages;

    CLI::App app{tr("Exact odds of the furnaces: what processing and punching cost, how the costs spread,\n"
                    "which boost items to place, and how lucky a session was."),
                 "furnace-odds"};
    describeApp(app, tr);
    std::optional<Language> language;
    addLanguageOption(app, language, tr);
    int rc = 0;
    addProcessCommand(app, rc, tr);
    addPunchCommand(app, rc, tr);
    addPlanCommand(app, rc, tr);
    addLuckCommand(app, rc, tr);
    addReportCommand(app, rc, tr);
    CLI11_PARSE(app, argc, argv);
    return rc;
}

}  // namespace
}  // namespace furnace::odds

int main(int argc, char** argv) {
    try {
        return furnace::odds::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furnace-odds: %s\n", e.what());
        return 1;
    }
}
