#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/catalogue.h"
#include "odds/goal.h"
#include "odds/prices.h"
#include "ui/form1.h"
#include "ui/speeds.h"

namespace furnace::advisor {

// The furnace panel that is open.
enum class Panel { None, Processing, Punching, Inlay };

// The front end the advisor serves: the desktop program closes after the
// game-over box, as the game does; the page offers 重新开始 instead.
enum class FrontEnd { Desktop, Page };

// The advisor's sections, in the order shown; each folds.
enum class Section { Now, Goal, Processing, Punching, Luck, Prices };
static_assert(static_cast<int>(Section::Prices) + 1 == kAdvisorSections);

// Which plan the punching suggestion follows: the least expected cost, or
// the least cost whose chance of losing every piece before the goal is at
// most 10 % or 1 %.
enum class PlanChoice { Cheapest, AtMost10, AtMost1 };

// What the player told the advisor: their prices, goal and budget, and how
// they like the panel.
struct AdvisorSettings {
    odds::Prices prices;
    odds::Goal goal;
    std::int64_t budget = 5'000'000;  // gold: 500 万
    PlanChoice plan = PlanChoice::Cheapest;
    unsigned folded = 1U << static_cast<unsigned>(Section::Prices);  // a bit per folded section
    bool isFolded(Section s) const { return (folded >> static_cast<unsigned>(s) & 1U) != 0; }
    friend bool operator==(const AdvisorSettings&, const AdvisorSettings&) = default;
};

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
    odds::Consumed consumed;                // by the whole game so far
    // The profession's other pieces not lost, in the list's order.
    std::vector<odds::SparePiece> spares;
    AdvisorSettings settings;

    friend bool operator==(const AdvisorInput&, const AdvisorInput&) = default;
};

}  // namespace furnace::advisor
