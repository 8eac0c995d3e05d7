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

// A press in the middle of a control, as the player would press it; false
// when something else lies there or the control takes no click now.
bool press(Form1& f, std::string_view name) {
    const ControlId target = f.w.id(name);
    const Rect r = f.w.rect(target);
    const double x = r.left + r.width / 2, y = r.top + r.height / 2;
    if (f.w.hitTest(x, y) != target || !f.w.control(target).enabled) return false;
    return f.w.click(x, y).handled;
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
    in.streak = s.jgxz;
    in.panel = openPanel(f.w);
    in.boosts = f.w.isShown("sxgs") ? figure(f.w, "sxgs") : 0;
    in.autoRunning = f.w.timerOn("zidong");
    in.autoTarget = f.ws.zdmb;
    in.autoAttempts = f.ws.autoAttempts;
    in.autoIntervalMs = f.ws.speed == AutoSpeed::Instant ? 0 : f.w.interval("zidong");
    in.total = roundHalfEven(estimatedCost(s));
    return in;
}

void placeSuggested(Form1& f, std::int64_t count) {
    // Each press moves the count by one; the bound keeps a press that took
    // but changed nothing from looping.
    for (std::int64_t n = figure(f.w, "sxgs"), guard = 0; n != count && guard < 100'000; ++guard) {
        if (!press(f, n < count ? "jia" : "jian")) return;
        n = figure(f.w, "sxgs");
    }
}

}  // namespace furnace::advisor
