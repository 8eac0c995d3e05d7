#pragma once

#include <gtest/gtest.h>

#include <string>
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

// The whole game without a toolkit: clicks at points through the click rule
// and time on the virtual clock, with scripted rolls.
struct Game {
    ScriptedSource rng;
    RecordingHost host;
    Form1 f{rng, host};

    Game() {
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

}  // namespace furnace
