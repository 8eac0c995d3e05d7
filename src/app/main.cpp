/*
 * Hands the command line to runSimulator and returns its exit status.
 */
#include "app/run.h"

int main(int argc, char** argv) { return furnace::runSimulator(argc, argv); }
