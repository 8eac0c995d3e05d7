/*
 * Handles processing attempts: each one shows or skips the flash, rolls on the model, records the
 * roll in the piece's history, logs the outcome and refreshes the tooltip and the next-attempt
 * figures. The flash timer then steps frames and uncovers the button partway through.
 */
#include "panels/processing_panel.h"

#include <string>

#include "model/processing.h"
#include "panels/flash.h"
#include "ui/control_groups.h"
#include "ui/message_log.h"
#include "ui/tooltip.h"

namespace furnace {
namespace {

// The button comes back while the flash still runs.
constexpr int kButtonBackFrame = 6;

}  // namespace

void jgj_Click(Form1& f) { processOnce(f, Flash::Show); }

void processOnce(Form1& f, Flash flash) {
    if (flash == Flash::Show) {
        f.w.show("jgj0");
        startFlash(f.w, f.ws.gx2z, "gx2");
    } else {
        skipFlash(f.w, f.ws.gx2z, "gx2");
        f.w.hide("jgj0");
    }
    // The streak is read before processAttempt, which gets the state and may change it, so the
    // history records the streak the roll used.
    const int streak = f.s.jgxz;
    const auto result = processAttempt(f.s, f.rng);
    f.ws.history(f.s.dqzb).record(result.levelBefore, streak, result.levelAfter, result.gold);
    addMessage(f.w, f.ws.xxts, result.success ? kProcessingSuccess : kProcessingFailure);
    pingtu(f.w, currentPiece(f.s));
    jgqita(f);
}

void gx2_Timer(Form1& f) {
    const int frame = stepFlash(f.w, f.ws.gx2z);
    if (frame == kButtonBackFrame) f.w.hide("jgj0");
    if (frame == kFlashLastFrame) endFlash(f.w, "gx2");
}

void jgqita(Form1& f) {
    const int L = f.s.jgdj(f.s.dqzb);
    f.w.show("jgx");
    f.w.show("jgsx");
    f.w.show("jgq");
    // The cost group is hidden first so that a level with no stone cost clears what a previous
    // level showed.
    hideGroup(f.w, kStoneCost);
    if (jgStones(L) > 0) {
        showGroup(f.w, kStoneCost);
        f.w.setCaption("jgwn", std::to_string(jgStones(L)));
    }
    f.w.setCaption("jgx", std::to_string(jgNext(L)));
    f.w.setCaption("jgq", std::to_string(jgGold(L)));
    f.w.setShown(f.w.id("zdjg0"), L == kProcessingCap);
}

}  // namespace furnace
