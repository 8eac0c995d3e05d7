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
#include "ui/form1.h"

namespace furnace {

// The desktop, recorded.
struct RecordingHost final : Host {
    std::vector<std::pair<std::string, std::string>> boxes;
    int closes = 0;
    void messageBox(std::string_view text, std::string_view title) override {
        boxes.emplace_back(std::string(text), std::string(title));
    }
    void closeWindow() override { ++closes; }
};

// A game on a window, without a toolkit, over any roll source: clicks at
// points through the click rule and time on the virtual clock. The scripting
// helpers are for scripted rolls.
template <class Source>
struct GameOn {
    Source rng;
    RecordingHost host;
    Form1 f{rng, host};

    template <class... Args>
    explicit GameOn(Args&&... args) : rng(std::forward<Args>(args)...) {
        Form_Load(f);
        wireHandlers(f);
    }

    Window& w() { return f.w; }
    SimState& s() { return f.s; }

    // A click in the middle of a control's rectangle, as a player would
    // click it; the test fails unless the click rule sends it there.
    void click(std::string_view name, int index = -1) {
        const Rect r = f.w.rect(f.w.id(name, index));
        const double x = r.left + r.width / 2, y = r.top + r.height / 2;
        const auto hit = f.w.hitTest(x, y);
        ASSERT_TRUE(hit && *hit == f.w.id(name, index)) << name << " is covered or hidden";
        f.w.click(x, y);
    }
    ClickResult clickAt(double x, double y) { return f.w.click(x, y); }
    void advance(std::int64_t ms) { f.w.advanceBy(ms); }

    // Start screen, then a profession.
    void startAs(int profession) {
        if (f.w.isShown("kaishi")) click("kaishi");
        click("zhiye", profession);
    }
    // Scripts the rolls of the next processing attempt on the current piece:
    // the decision, and the hidden roll when the attempt will take one.
    void scriptProcessing(bool success, float hidden = 99.0F) {
        const int L = f.s.jgdj(f.s.dqzb);
        const int t = jgcgl(L) + f.s.jgxz;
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
        if (!failureIsSafe(figure(f.w, "sxgs"), f.s.cgl)) rng.pushPercent(destroyed ? 0.0F : 99.0F);
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        const std::string& text = f.w.caption("Label1");
        // Every message is eight three-byte glyphs.
        for (std::size_t i = 0; i + 24 <= text.size(); i += 24) lines.push_back(text.substr(i, 24));
        return lines;
    }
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
