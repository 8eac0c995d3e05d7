#include "advisor/game_view.h"

#include "model/catalogue.h"
#include "model/statistics.h"
#include "panels/punching_panel.h"

namespace furnace::advisor {
namespace {

Panel openPanel(const Window& w) {
    if (w.isShown("xqjm")) return Panel::Inlay;
    if (w.isShown("dkjm")) return Panel::Punching;
    if (w.isShown("jgjm")) return Panel::Processing;
    return Panel::None;
}

// Whether a press in the middle of a control, as the player would press it,
// lands on it: nothing else lies there and it is shown.
bool uncovered(const Window& w, std::string_view name) {
    const ControlId target = w.id(name);
    const Point at = w.centre(target);
    return w.hitTest(at.x, at.y) == target;
}

bool pressable(const Window& w, std::string_view name) { return uncovered(w, name) && w.isEnabled(name); }

// A press in the middle of a control; false when it would not reach it.
bool press(Form1& f, std::string_view name) {
    if (!pressable(f.w, name)) return false;
    const Point at = f.w.centre(f.w.id(name));
    return f.w.click(at.x, at.y).handled;
}

bool canRaise(const Window& w) { return pressable(w, "jia"); }

// After a punch − is off while the count stays, as in the game; one + turns
// it on again.
bool canLower(const Window& w) {
    return figure(w, "sxgs") > 0 && (pressable(w, "jian") || (uncovered(w, "jian") && canRaise(w)));
}

}  // namespace

AdvisorInput inputOf(const Form1& f) {
    const SimState& s = f.s;
    AdvisorInput in;
    in.profession = s.dqzy;
    in.piece = s.dqzb;
    if (s.dqzb != 0) {
        const PieceView p = currentPiece(s);
        in.level = p.level;
        in.processingGrade = p.jgGrade;
        in.holes = p.holes;
        in.punchingGrade = p.dkGrade;
        in.luck = f.ws.history(s.dqzb);
    }
    if (s.dqzy != 0) {
        for (int n = 1; n <= kPieceCount; ++n) {
            if (n != s.dqzb && professionOf(n) == s.dqzy && f.w.isShown("xzb", n))
                in.spares.push_back({family(n), pieceView(s, n).holes});
        }
    }
    in.streak = s.jgxz;
    in.panel = openPanel(f.w);
    in.boosts = f.w.isShown("sxgs") ? figure(f.w, "sxgs") : 0;
    if (f.w.isShown("sxgs")) {
        in.canRaise = canRaise(f.w);
        in.canLower = canLower(f.w);
    }
    in.autoRunning = f.w.timerOn("zidong");
    in.autoTarget = f.ws.zdmb;
    in.autoAttempts = f.ws.autoAttempts;
    in.autoIntervalMs = f.ws.speed == AutoSpeed::Instant ? 0 : f.w.interval("zidong");
    in.consumed = odds::consumedBy(s);
    return in;
}

void placeSuggested(Form1& f, std::int64_t count) {
    // Each press moves the count by one; the bound keeps a press that took
    // but changed nothing from looping.
    bool nudged = false;
    for (std::int64_t n = figure(f.w, "sxgs"), guard = 0; n != count && guard < 100'000; ++guard) {
        if (n < count || pressable(f.w, "jian")) {
            if (!press(f, n < count ? "jia" : "jian")) return;
        } else {
            // − is off: one + turns it on, once.
            if (nudged || !canLower(f.w) || !press(f, "jia")) return;
            nudged = true;
        }
        n = figure(f.w, "sxgs");
    }
}

}  // namespace furnace::advisor
