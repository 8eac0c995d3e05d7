#pragma once

#include <array>
#include <cstdint>

#include "model/catalogue.h"
#include "ui/form1.h"

namespace furnace::advisor {

// The furnace panel that is open.
enum class Panel { None, Processing, Punching, Inlay };

// The front end the advisor serves: the desktop program closes after the
// game-over box, as the game does; the page offers 重新开始 instead.
enum class FrontEnd { Desktop, Page };

// Everything the advisor reads, as plain values: the game's state for the
// current piece, what the window shows, and the auto-run's progress.
struct AdvisorInput {
    int profession = 0;       // dqzy, 0 before one is chosen
    int piece = 0;            // dqzb, 0 = none (also after a loss)
    int level = 0;            // jgdj(dqzb)
    int processingGrade = 0;  // jgyc(dqzb)
    int holes = 0;            // kongshu(dqzb)
    int punchingGrade = 0;    // dkyc(dqzb)
    int streak = 0;           // jgxz
    Panel panel = Panel::None;
    std::int64_t boosts = 0;  // boost items placed now (sxgs)
    // Whether presses of the punching panel's own + and − can raise and
    // lower that count now (the statistics window, for one, turns them off).
    bool canRaise = false;
    bool canLower = false;

    bool autoRunning = false;
    int autoTarget = 0;             // zdmb: 10 or 15
    std::int64_t autoAttempts = 0;  // attempts made in this run
    // The auto timer's interval; 0 when a run goes to its end at once.
    int autoIntervalMs = speedRow(AutoSpeed::Normal).intervalMs;

    bool keyboard = true;                   // the device has one: hints name F2, else the advisor's button
    FrontEnd frontEnd = FrontEnd::Desktop;  // what comes after the game-over box
    bool over = false;                      // the profession has lost its last piece: the game has ended
    ProcessingHistory luck;                 // of the current piece
    double totalGold = 0;                   // the consumption summary's estimate, in coins

    friend bool operator==(const AdvisorInput&, const AdvisorInput&) = default;
};

}  // namespace furnace::advisor
