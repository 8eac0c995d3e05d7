#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "model/roll.h"
#include "session/invariants.h"
#include "session/session.h"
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
// its number), the advisor's 按建议放置 or one of its settings (a fold, a
// stepper's press, a plan: `ms` counts from AdvisorAction::FoldFirst); or a
// finger: down at a point
// (reaching `ms` logical pixels), lifted, or moved off (a pan).
struct Event {
    enum Kind {
        Click,
        Wait,
        RightClick,
        ToggleAdvisor,
        Speed,
        PlaceSuggested,
        AdvisorSetting,
        FingerDown,
        FingerUp,
        FingerMoved
    } kind;
    double x = 0, y = 0;
    std::int64_t ms = 0;
};

// Plays games one after another through the session, as a front end drives
// it: a lost game (its box dismissed at once) is followed by a fresh one, as
// a player would start the program again. After every event the invariants
// of the state and the window are checked; the first broken one is kept as
// the failure. The advisor may be shared between monkeys: its figures depend
// only on the state they are for.
class Monkey {
public:
    explicit Monkey(RandomSource& rng, std::shared_ptr<advisor::Advisor> advisor = nullptr);

    // Applies one event and checks; returns false once an invariant broke.
    bool apply(const Event& e);
    const std::optional<std::string>& failure() const { return failure_; }
    const Form1& form() const { return session_->form(); }
    Session& session() { return *session_; }
    std::int64_t clock() const { return clock_; }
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
    std::shared_ptr<advisor::Advisor> advisor_;
    std::unique_ptr<Session> session_;
    std::int64_t clock_ = 0;  // the front end's clock, which the waits move
    std::optional<std::string> failure_;
    int games_ = 0;
    std::int64_t events_ = 0;
    double lastGold_ = 0, lastStones_ = 0;
    std::int64_t lastBoosts_ = 0;
    std::int64_t lastMaterials_ = 0;
};

}  // namespace furnace
