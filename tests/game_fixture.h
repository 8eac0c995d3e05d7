#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flow/wiring.h"
#include "model/catalogue.h"
#include "model/processing.h"
#include "model/punching.h"
#include "panels/punching_panel.h"
#include "session/session.h"
#include "ui/form1.h"

namespace furnace {

// A game as a front end drives it, over any roll source: presses at points
// and the advisor's actions through the session, time on the front end's
// clock, which starts at 5000 so that a mix-up with the game's clock shows.
// The scripting helpers are for scripted rolls.
template <class Source>
struct GameOn {
    Source rng;
    std::int64_t now = 5000;
    Session s{rng, now};
    // Every game-over box the session raised, in order.
    std::vector<GameOverBox> boxes;

    template <class... Args>
    explicit GameOn(Args&&... args) : rng(std::forward<Args>(args)...) {}

    // The session's game (a new game is another one: ask again after it).
    Form1& form() { return s.form(); }
    const Form1& form() const { return s.form(); }
    Window& w() { return form().w; }
    SimState& state() { return form().s; }

    // A press at a point of the window.
    Outcome pressAt(double x, double y) { return noted(s.press(x, y, now)); }
    // The same, saying what the click rule did with it.
    ClickResult clickAt(double x, double y) {
        ClickResult met;
        noted(s.press(x, y, now, &met));
        return met;
    }
    // A press in the middle of a control, as a player presses it.
    Outcome press(std::string_view name, int index = -1) {
        const Point at = w().centre(w().id(name, index));
        return pressAt(at.x, at.y);
    }
    // The same, and the test fails unless the click rule sends it there.
    void click(std::string_view name, int index = -1) {
        const Point at = w().centre(w().id(name, index));
        const auto hit = w().hitTest(at.x, at.y);
        ASSERT_TRUE(hit && *hit == w().id(name, index)) << name << " is covered or hidden";
        pressAt(at.x, at.y);
    }
    Outcome act(AdvisorAction a) { return noted(s.act(a, now)); }
    // Time passing on the front end's clock.
    void wait(std::int64_t ms) {
        now += ms;
        noted(s.advanceTo(now));
    }
    std::int64_t attempts() const { return form().ws.autoAttempts; }
    bool running() const { return form().w.timerOn("zidong"); }

    // Start screen, then a profession.
    void startAs(int profession) {
        if (w().isShown("kaishi")) click("kaishi");
        click("zhiye", profession);
    }
    // Scripts the rolls of the next processing attempt on the current piece:
    // the decision, and the hidden roll when the attempt will take one.
    void scriptProcessing(bool success, float hidden = 99.0F) {
        const int L = state().jgdj(state().dqzb);
        const int t = jgcgl(L) + state().jgxz;
        if (success && t < 0) ADD_FAILURE() << "threshold " << t << " cannot succeed";
        if (!success && t >= 100) ADD_FAILURE() << "threshold " << t << " cannot fail";
        rng.pushPercent(success ? 0.0F : 99.99F);
        int after = success ? jgNext(L) : L;
        if (!success) jgshibai(after);
        if (after >= kHiddenGradeFrom) rng.pushPercent(hidden);
    }
    // Scripts the next punching attempt: success (with its hidden roll) or
    // failure (with the destruction roll when one is due).
    void scriptPunch(bool success, bool destroyed = false, float hidden = 99.0F) {
        if (success) {
            rng.push(0.0F);
            rng.pushPercent(hidden);
            return;
        }
        rng.push(0.99999F);
        if (!failureIsSafe(figure(w(), "sxgs"), state().cgl)) rng.pushPercent(destroyed ? 0.0F : 99.0F);
    }

    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        const std::string& text = w().caption("Label1");
        // Every message is eight three-byte glyphs.
        for (std::size_t i = 0; i + 24 <= text.size(); i += 24) lines.push_back(text.substr(i, 24));
        return lines;
    }

private:
    // A box comes up in the action that raises it and stays until dismissed.
    Outcome noted(const Outcome& o) {
        if (s.box() && !boxUp_) boxes.push_back(*s.box());
        boxUp_ = s.box().has_value();
        return o;
    }
    bool boxUp_ = false;
};

using Game = GameOn<ScriptedSource>;

// Two games alike in everything a player sees and the rules hold: the state,
// the window's own state, every control and every timer. The speed of auto
// runs is the player's setting, not the game's, and is left out.
inline void expectSameGame(const Form1& a, const Form1& b) {
    EXPECT_EQ(a.s, b.s);
    WindowState bws = b.ws;
    bws.speed = a.ws.speed;
    EXPECT_EQ(a.ws, bws);
    const auto& ca = a.w.controls();
    const auto& cb = b.w.controls();
    ASSERT_EQ(ca.size(), cb.size());
    for (std::size_t i = 0; i < ca.size(); ++i) {
        SCOPED_TRACE(std::string(ca[i].def->name) + "(" + std::to_string(ca[i].def->index) + ")");
        EXPECT_EQ(ca[i].shown, cb[i].shown);
        EXPECT_EQ(ca[i].enabled, cb[i].enabled);
        EXPECT_EQ(ca[i].caption, cb[i].caption);
        EXPECT_EQ(ca[i].colour, cb[i].colour);
        EXPECT_EQ(ca[i].left, cb[i].left);
        EXPECT_EQ(ca[i].top, cb[i].top);
    }
    for (const char* timer : {"zidong", "gx1", "gx2"})
        EXPECT_EQ(a.w.timerOn(timer), b.w.timerOn(timer)) << timer;
}

}  // namespace furnace
