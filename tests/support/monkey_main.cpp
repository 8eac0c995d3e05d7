// The long monkey run: games played by random clicks and waits, with every
// invariant checked after every event.
//   monkey [--events N] [--rolls clock|seeded|low|high|thresholds] [--seed S]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/monkey.h"

namespace {

std::uint64_t nextPick(void* state) { return furnace::splitmix64(*static_cast<std::uint64_t*>(state)); }

}  // namespace

int main(int argc, char** argv) {
    long long events = 10'000'000;
    std::string rolls = "clock";
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--events") {
            events = std::atoll(argv[i + 1]);
        } else if (flag == "--rolls") {
            rolls = argv[i + 1];
        } else if (flag == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    using furnace::Rolls;
    const Rolls kind = rolls == "seeded"       ? Rolls::Seeded
                       : rolls == "low"        ? Rolls::AllLow
                       : rolls == "high"       ? Rolls::AllHigh
                       : rolls == "thresholds" ? Rolls::Thresholds
                                               : Rolls::Clock;
    auto source = furnace::makeRolls(kind, seed);
    furnace::Monkey monkey(*source);
    std::uint64_t pickState = seed;
    const auto start = std::chrono::steady_clock::now();
    for (long long e = 0; e < events; ++e) {
        if (!monkey.apply(monkey.randomEvent(nextPick, &pickState))) {
            std::printf("FAILED: %s\n", monkey.failure()->c_str());
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld events checked in %d games with %s rolls: %.1f s, %.0f events per second\n", events,
                monkey.games(), rolls.c_str(), seconds, static_cast<double>(events) / seconds);
    return 0;
}
