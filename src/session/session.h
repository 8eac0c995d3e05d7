#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "advisor/advisor.h"
#include "session/advisor_panel.h"
#include "session/box.h"
#include "session/draw.h"
#include "ui/form1.h"

namespace furnace {

// The game-over box a front end shows when the session holds one.
struct GameOverBox {
    std::string title;
    std::string text;
};

// What an action did, for the front end to repaint and re-arm its one timer.
struct Outcome {
    bool accepted = false;                // refused while the game-over box is up or after the game ended
    bool changed = false;                 // something the window or the advisor shows may differ
    std::optional<std::int64_t> nextDue;  // on the front end's clock, when a tick is next due
    bool advisorOnly = false;             // only the advisor changed: its figures came, or a setting
};

// One game and everything around it, without a toolkit: the window and its
// handlers, the roll source, the odds advisor and the speed of auto runs. It
// is the whole of what a front end may do. Every action first delivers the
// ticks due by the front end's clock reading, then acts, then says when it
// next needs a tick, so that no front end can forget a step. The front end
// passes its own clock's readings; the session keeps the origin.
//
// The game-over box: the handler that loses the last piece queues it and
// closes the window; while it is up the game's clock stands still and
// presses and the advisor's actions are refused, and the game ends when the
// front end reports it dismissed.
class Session {
public:
    // `now` is the front end's clock at the start. `advisor` may be shared
    // between sessions: its figures depend only on the state they are for.
    Session(RandomSource& rng, std::int64_t now, std::shared_ptr<advisor::Advisor> advisor = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A left press at a logical point of the window; `met`, if given, learns
    // what the click rule did with it (nothing when the press is refused).
    Outcome press(double x, double y, std::int64_t now, ClickResult* met = nullptr);
    // A finger on the window, down at a logical point and reaching `reach`
    // logical pixels around it (Window::tapPoint). Lifted, it is one tap:
    // one press, however fast the taps come (a phone has no double-click).
    // Held on the boost count's + or −, it presses once after kHoldDelay and
    // again every kHoldRepeat until lifted. A finger that moves (a pan, a
    // pinch) presses nothing. `met` learns what the tap met: nothing where
    // no control lay within reach.
    Outcome fingerDown(double x, double y, double reach, std::int64_t now);
    Outcome fingerUp(std::int64_t now, ClickResult* met = nullptr);
    void fingerMoved() { finger_.reset(); }
    static constexpr std::int64_t kHoldDelay = 400;
    static constexpr std::int64_t kHoldRepeat = 75;
    // One of the advisor's buttons, or showing and hiding it.
    Outcome act(AdvisorAction action, std::int64_t now);
    // Time passing: every tick due by `now`.
    Outcome advanceTo(std::int64_t now);
    std::optional<std::int64_t> nextDue() const;

    // The game-over box, while it waits to be dismissed.
    const std::optional<GameOverBox>& box() const { return box_; }
    // That box laid out, in `room` logical pixels wide at most.
    std::optional<BoxPanel> boxPanel(TextMeasure& measure, double room = kBoxWidest) const;
    Outcome dismissBox(std::int64_t now);
    // The game is over: the window closed and its box dismissed.
    bool ended() const { return ended_; }
    // A new game, as at the program's start.
    void newGame(std::int64_t now);

    // What to paint of the window.
    DrawList paint(TextMeasure& measure) const;
    // The advisor's content for the game as it stands (cheap when nothing it
    // reads changed), and its panel at a height, scrolled.
    const advisor::AdvisorContent& advisorContent();
    // The header folded to one line, for a phone's strip: it asks for no
    // figure the strip does not show (the budget's are left alone).
    std::string advisorStrip();
    AdvisorPanel advisorPanel(TextMeasure& measure, double height, double scroll);
    // The panel as the player sees it where the front end has `room` for it
    // (advisorHeight), scrolled as the player scrolled it, the scroll kept
    // in reach as the content changes.
    AdvisorPanel advisorView(TextMeasure& measure, double room, AdvisorFit fit = AdvisorFit::GameHeight);
    // Scrolling the panel last laid out by advisorView: by a wheel's notches
    // (positive moves the content up), or by a finger's logical pixels.
    // True when the content moved.
    bool wheelAdvisor(double notches) { return scrollAdvisor(notches * kWheelNotch); }
    bool dragAdvisor(double pixels) { return scrollAdvisor(pixels); }
    bool advisorShown() const { return advisorShown_; }
    // The advisor's figures for a fresh piece, and the panel's words and
    // figures measured, ahead of the player's first choice. Changes nothing
    // the game or the advisor shows.
    void prepareAdvisor(TextMeasure& measure);
    // The same in steps from 0, each short enough to leave a browser's page
    // free between them: false once `step` was the last.
    bool prepareAdvisorStep(TextMeasure& measure, int step);
    // What the player told the advisor: prices, goal, budget, the plan the
    // suggestion follows and the sections folded. Prices outlive a game, so
    // a front end keeps them itself (pricesText) and gives them back here.
    const advisor::AdvisorSettings& advisorSettings() const { return settings_; }
    void setPrices(const odds::Prices& prices) { settings_.prices = prices; }
    // The advisor works its budget figures out a slice at a time between
    // the front end's ticks: while it does, nextDue() is now. `ms` reads a
    // steady clock in milliseconds, so that a slice stops after kSliceMs;
    // without one a slice is a single step.
    void setWorkClock(std::function<double()> ms) { workClock_ = std::move(ms); }
    static constexpr double kSliceMs = 8;
    // Whether the device has a keyboard, for the advisor's hints.
    void setKeyboard(bool keyboard) { keyboard_ = keyboard; }
    // Which front end this is, for what the advisor says comes after the
    // game-over box; the desktop's unless told.
    void setFrontEnd(advisor::FrontEnd frontEnd) { frontEnd_ = frontEnd; }

    // The whole session as bytes of a versioned layout: the rules' state, the
    // window's, the luck history, the speed and the advisor's visibility.
    // Empty once the game is over: there is nothing to keep then.
    std::string save() const;
    // A session from saved bytes, its clock shifted to `now`; nothing, with the
    // reason in `why`, for bytes of another layout, corrupt or out of range.
    static std::unique_ptr<Session> restore(std::string_view bytes, RandomSource& rng, std::int64_t now,
                                            std::string& why,
                                            std::shared_ptr<advisor::Advisor> advisor = nullptr);

    const Form1& form() const { return *form_; }
    // The game itself, for tests and the screenshot tool that set a scene up
    // by hand; a front end only reads it.
    Form1& form() { return *form_; }
    // The front end's clock reading for a game time, and back.
    std::int64_t gameTime(std::int64_t now) const { return now - origin_; }

private:
    class BoxHost;

    bool refused() const { return ended_ || box_.has_value(); }
    bool changeSettings(AdvisorAction action);
    advisor::AdvisorInput advisorInput() const;
    bool workAdvisor();
    bool scrollAdvisor(double by);
    bool catchUp(std::int64_t now);
    Outcome done(bool accepted, bool changed) const;
    void fresh();

    // A finger that is down: where it presses, and in game time when a held
    // + or − next repeats (none for a control that does not repeat).
    struct Finger {
        std::optional<Point> at;
        std::optional<std::int64_t> repeatDue;
        int presses = 0;
    };
    bool repeatHeld(std::int64_t until);

    RandomSource& rng_;
    std::unique_ptr<BoxHost> host_;
    std::unique_ptr<Form1> form_;
    std::shared_ptr<advisor::Advisor> advisor_;
    std::int64_t origin_ = 0;
    std::optional<GameOverBox> box_;
    bool ended_ = false;
    bool advisorShown_ = true;
    bool keyboard_ = true;
    advisor::FrontEnd frontEnd_ = advisor::FrontEnd::Desktop;
    std::optional<Finger> finger_;
    advisor::AdvisorSettings settings_;
    std::function<double()> workClock_;
    double advisorScroll_ = 0;
    double advisorContent_ = 0;  // the content's and the panel's height when last laid out
    double advisorHeight_ = 0;
};

}  // namespace furnace
