// The long monkey run: games played by random clicks and waits, with every
// invariant checked after every event.
//   monkey [--events N] [--rolls clock|seeded|low|high|thresholds] [--seed S] [--save-to FILE]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/monkey.h"

namespace {

using furnace::Rolls;

// The names --rolls accepts and the kinds they map to. main lists the names for IsMember, then
// looks up the kind that was chosen.
constexpr std::array<std::pair<const char*, Rolls>, 5> kRolls = {{
    {"clock", Rolls::Clock},
    {"seeded", Rolls::Seeded},
    {"low", Rolls::AllLow},
    {"high", Rolls::AllHigh},
    {"thresholds", Rolls::Thresholds},
}};

// Digits only: CLI11 would wrap a negative seed around, and read 010 as eight.
CLI::Validator wholeNumber() {
    // CLI11 treats an empty message as acceptance. Empty text, signs, spaces and decimal points
    // are all refused.
    return CLI::Validator(
        [](const std::string& text) {
            return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos
                       ? std::string()
                       : "Value " + text + " is not a whole number of 0 or more";
        },
        "DIGITS");
}

// Adapts furnace::splitmix64 to the function-pointer form randomEvent takes. The void pointer is
// the uint64_t state kept in main.
std::uint64_t nextPick(void* state) { return furnace::splitmix64(*static_cast<std::uint64_t*>(state)); }

}  // namespace

int main(int argc, char** argv) {
    long long events = 10'000'000;
    std::string rolls = "clock";
    std::uint64_t seed = 1;
    std::string saveTo;
    std::vector<std::string> rollNames;
    for (const auto& [name, kind] : kRolls) rollNames.emplace_back(name);

    CLI::App app{"Random clicks and waits across many games, every invariant checked after each event.",
                 "monkey"};
    app.add_option("--events", events, "Events to play")->check(wholeNumber())->capture_default_str();
    app.add_option("--rolls", rolls, "Rolls to play with")
        ->check(CLI::IsMember(rollNames))
        ->capture_default_str();
    app.add_option("--seed", seed, "Seed of the events and of the seeded rolls")
        ->check(wholeNumber())
        ->capture_default_str();
    app.add_option("--save-to", saveTo, "Where to write the last game's saved session (a fuzzing seed)");
    CLI11_PARSE(app, argc, argv);

    // IsMember has already refused unknown names, so find_if always finds an entry.
    const Rolls kind =
        std::find_if(kRolls.begin(), kRolls.end(), [&](const auto& r) { return rolls == r.first; })->second;
    // One seed feeds both the event picks and seeded rolls. With clock rolls the events still
    // follow from the seed, but their outcomes do not.
    auto source = furnace::makeRolls(kind, seed);
    furnace::Monkey monkey(*source);
    std::uint64_t pickState = seed;
    const auto start = std::chrono::steady_clock::now();
    for (long long e = 0; e < events; ++e) {
        // The run stops at the first broken invariant and exits with 1 after printing the failure.
        if (!monkey.apply(monkey.randomEvent(nextPick, &pickState))) {
            std::printf("FAILED: %s\n", monkey.failure()->c_str());
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld events checked in %d games with %s rolls: %.1f s, %.0f events per second\n", events,
                monkey.games(), rolls.c_str(), seconds, static_cast<double>(events) / seconds);
    // The saved session is the current game's, taken after the last event. A failed open, a short
    // write or a failed close is reported and exits with 1.
    if (!saveTo.empty()) {
        std::FILE* out = std::fopen(saveTo.c_str(), "wb");
        const std::string bytes = monkey.session().save();
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
            std::fclose(out) != 0) {
            std::fprintf(stderr, "cannot write %s\n", saveTo.c_str());
            return 1;
        }
    }
    return 0;
}
