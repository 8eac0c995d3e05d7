// Random games under every kind of roll, checked after every event.
#include "support/monkey.h"

#include <gtest/gtest.h>

#include "model/roll.h"

namespace furnace {
namespace {

std::uint64_t nextPick(void* state) { return splitmix64(*static_cast<std::uint64_t*>(state)); }

// Under the sanitizers every event costs many times more: the monkey plays a
// quarter of its games there, and all of them in the plain build.
#ifdef FURNACE_SANITIZED
constexpr int kShare = 4;
#else
constexpr int kShare = 1;
#endif
constexpr int kEvents = 40'000 / kShare;
constexpr int kLongEvents = 100'000 / kShare;

TEST(Monkey, GamesUnderEveryKindOfRollKeepTheirInvariants) {
    const struct {
        Rolls rolls;
        const char* name;
    } kinds[] = {{Rolls::Seeded, "seeded"},
                 {Rolls::Clock, "clock"},
                 {Rolls::AllLow, "all low"},
                 {Rolls::AllHigh, "all high"},
                 {Rolls::Thresholds, "on the thresholds"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto source = makeRolls(kind.rolls, 11);
        Monkey monkey(*source);
        std::uint64_t pick = 20261213;
        for (int e = 0; e < kEvents; ++e) {
            if (!monkey.apply(monkey.randomEvent(nextPick, &pick))) break;
        }
        EXPECT_FALSE(monkey.failure()) << *monkey.failure();
        EXPECT_EQ(monkey.events(), kEvents);
    }
}

TEST(Monkey, SeededGamesReachTheirEnd) {
    auto source = makeRolls(Rolls::Seeded, 5);
    Monkey monkey(*source);
    std::uint64_t pick = 3;
    for (int e = 0; e < kLongEvents && monkey.apply(monkey.randomEvent(nextPick, &pick)); ++e) {
    }
    EXPECT_FALSE(monkey.failure()) << *monkey.failure();
    EXPECT_GT(monkey.games(), 10) << "losses and game overs are part of the run";
}

TEST(Monkey, TheCheckCatchesABrokenWindow) {
    ScriptedSource none;
    CountingHost host;
    Form1 f(none, host);
    EXPECT_FALSE(brokenInvariant(f));
    f.w.show("jgjm");
    f.w.show("dkjm");
    EXPECT_EQ(brokenInvariant(f), "two panels at once");
    f.w.hide("dkjm");
    f.ws.xxts = 1;
    EXPECT_EQ(brokenInvariant(f), "the log disagrees with its count");
}

}  // namespace
}  // namespace furnace
