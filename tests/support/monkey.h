#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "model/roll.h"
#include "ui/form1.h"
#include "ui/host.h"

namespace furnace {

// What the monkey's desktop saw.
struct CountingHost final : Host {
    int boxes = 0;
    int closes = 0;
    void messageBox(std::string_view, std::string_view) override { ++boxes; }
    void closeWindow() override { ++closes; }
};

// The rolls a monkey plays with.
enum class Rolls {
    Clock,       // the game's own source
    Seeded,      // reproducible
    AllLow,      // every draw 0: everything that can succeed does
    AllHigh,     // every draw just below 1: everything that can fail does
    Thresholds,  // draws landing exactly on the rules' thresholds
};
std::unique_ptr<RandomSource> makeRolls(Rolls kind, std::uint64_t seed);

// One event of a monkey: a click at a point, time passing, or what the
// player does beside the game: a right-click (the menu, which leaves the
// game alone), F2 on the advisor, a speed chosen for auto runs (`ms` holds
// its number), or the advisor's 按建议放置.
struct Event {
    enum Kind { Click, Wait, RightClick, ToggleAdvisor, Speed, PlaceSuggested } kind;
    double x = 0, y = 0;
    std::int64_t ms = 0;
};

// Plays games one after another: a lost game (the window closes) is
// followed by a fresh window, as a player would start the program again.
// After every event the invariants of the state and the window are checked;
// the first broken one is kept as the failure.
class Monkey {
public:
    explicit Monkey(RandomSource& rng);

    // Applies one event and checks; returns false once an invariant broke.
    bool apply(const Event& e);
    const std::optional<std::string>& failure() const { return failure_; }
    const Form1& form() const { return *form_; }
    int games() const { return games_; }
    std::int64_t events() const { return events_; }

    // A player-like event: half the clicks on a control that would take
    // them (the punch button and the punching furnace often, the reset
    // rarely), half anywhere, and one event in four a wait, short or long.
    Event randomEvent(std::uint64_t (*next)(void*), void* state) const;

private:
    void fresh();
    std::optional<std::string> check(bool wasReset);

    RandomSource& rng_;
    CountingHost host_;
    std::unique_ptr<Form1> form_;
    advisor::Advisor advisor_;
    bool advisorOpen_ = true;
    std::optional<std::string> failure_;
    int games_ = 0;
    std::int64_t events_ = 0;
    double lastGold_ = 0, lastStones_ = 0;
    std::int64_t lastBoosts_ = 0;
    std::int64_t lastMaterials_ = 0;
};

// Every invariant of a window and its game; the first broken one, if any.
std::optional<std::string> brokenInvariant(const Form1& f);

}  // namespace furnace
