#pragma once

#include <cstdint>

#include "model/roll.h"
#include "model/state.h"
#include "ui/host.h"
#include "ui/speeds.h"
#include "ui/window.h"

namespace furnace {

// One piece's processing since its first attempt in this game, for telling
// the player how lucky it was.
struct ProcessingHistory {
    bool started = false;
    int startLevel = 0;  // level and streak correction at the first attempt
    int startStreak = 0;
    int bestLevel = 0;
    std::int64_t attempts = 0;  // since the first attempt
    double gold = 0;
    std::int64_t attemptsToBest = 0;  // until the best level was first reached
    double goldToBest = 0;

    // After every processing attempt on the piece: the level before and
    // after, the streak correction the attempt used and its gold.
    void record(int levelBefore, int streakBefore, int levelAfter, double attemptGold) {
        if (!started) {
            started = true;
            startLevel = levelBefore;
            startStreak = streakBefore;
            bestLevel = levelBefore;
        }
        ++attempts;
        gold += attemptGold;
        if (levelAfter > bestLevel) {
            bestLevel = levelAfter;
            attemptsToBest = attempts;
            goldToBest = gold;
        }
    }

    friend bool operator==(const ProcessingHistory&, const ProcessingHistory&) = default;
};

// What the window and its panels remember between events. The rules never
// read it; the game's reset leaves the game's variables here alone but the
// log count, which emptying the log clears.
struct WindowState {
    int xxts = 0;  // messages in the log since it was emptied
    int gx1z = 0;  // punching flash frame
    int gx2z = 0;  // processing flash frame
    int zdmb = 0;  // auto-processing target level
    int bzbz = 0;  // 1 from a loss until the next piece is chosen

    AutoSpeed speed = AutoSpeed::Normal;
    std::int64_t autoAttempts = 0;          // attempts of the current or last auto run
    PerPiece<ProcessingHistory> history{};  // cleared with the pieces on reset

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The one window object: the simulation state, the window's own state, the
// controls, the roll and the desktop services. Every handler of the game
// acts on it.
struct Form1 {
    Form1(RandomSource& roll, Host& desktop) : rng(roll), host(desktop) {}

    SimState s;
    WindowState ws;
    Window w;
    RandomSource& rng;
    Host& host;
};

}  // namespace furnace
