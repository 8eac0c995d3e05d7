#pragma once

// The command line of furnace-odds: its help, its errors and every
// subcommand's options and their checks. CLI11 is slow to compile, so only
// command_line.cpp includes it; the subcommands get their options as plain
// structs.
namespace furnace::odds {

// Reads the command line and runs the subcommand given; the exit status.
int run(int argc, char** argv);

}  // namespace furnace::odds
