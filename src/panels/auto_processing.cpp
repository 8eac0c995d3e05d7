#include "panels/auto_processing.h"

#include "model/catalogue.h"
#include "model/processing.h"
#include "panels/processing_panel.h"
#include "ui/control_groups.h"
#include "ui/message_log.h"

namespace furnace {
namespace {

// What a run switches off: the panel's buttons, the furnaces' clicks and the query.
constexpr std::array<std::string_view, 5> kLocked = {"jgj", "zdjg", "jgl", "dkl", "chaxun"};

void setListEnabled(Window& w, bool on) {
    for (int n = 1; n <= kPieceCount; ++n) on ? w.enable("xzb", n) : w.disable("xzb", n);
}

// The window as it was before the run, and the message that ends it.
void endAutoRun(Form1& f, std::string_view message) {
    f.w.setTimer("zidong", false);
    enableGroup(f.w, kLocked);
    showGroup(f.w, kFurnaces);
    f.w.hide("zdjg0");
    f.w.show("zdjg");
    f.w.hide("zdqx");
    f.w.show("cx");
    setListEnabled(f.w, true);
    addMessage(f.w, f.ws.xxts, message);
}

// The run's attempts one after another, inside the click, until it ends or
// reaches the cap.
void runInstantly(Form1& f) {
    for (std::int64_t i = 0; i < kInstantAttempts && f.w.timerOn("zidong"); ++i) zidong_Timer(f);
}

}  // namespace

void setAutoSpeed(Form1& f, AutoSpeed speed) {
    f.ws.speed = speed;
    f.w.setInterval("zidong", autoInterval(speed));
    if (speed == AutoSpeed::Instant) runInstantly(f);
}

void zdjg_Click(Form1& f) {
    disableGroup(f.w, kLocked);
    hideGroup(f.w, kFurnaces);
    f.w.show("zdqx");
    f.w.hide("zdjg");
    f.w.hide("cx");
    setListEnabled(f.w, false);
    f.w.show("zdjg0");
    f.ws.zdmb = f.s.jgdj(f.s.dqzb) >= kHiddenGradeFrom ? kProcessingCap : kHiddenGradeFrom;
    f.ws.autoAttempts = 0;
    f.w.setTimer("zidong", true);
    if (f.ws.speed == AutoSpeed::Instant) runInstantly(f);
}

void zidong_Timer(Form1& f) {
    // Past the game's pace a flash no longer fits between two attempts.
    processOnce(f, f.ws.speed == AutoSpeed::Normal ? Flash::Show : Flash::Skip);
    ++f.ws.autoAttempts;
    const int level = f.s.jgdj(f.s.dqzb);
    if (level == f.ws.zdmb) endAutoRun(f, kAutoDone);
    if (level == kProcessingCap) f.w.show("zdjg0");
}

void zdqx_Click(Form1& f) { endAutoRun(f, kAutoCancelled); }

}  // namespace furnace
