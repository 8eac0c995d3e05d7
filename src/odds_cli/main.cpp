// furnace-odds: exact odds of processing and punching from the simulator's
// own rules, on the command line, in English or Simplified Chinese. Each
// subcommand lives in a file of its own (NAME_command.cpp); command_line.cpp
// reads their options.
#include <cstdio>
#include <exception>

#include "odds_cli/command_line.h"

int main(int argc, char** argv) {
    try {
        return furnace::odds::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "furnace-odds: %s\n", e.what());
        return 1;
    }
}
