/*
 * Runs the punching panel: + and − change the boost count kept in a label and recompute the rate
 * shown. The punch button reads its inputs back from the labels, rolls the attempt, and hands a
 * destroyed piece to the equipment-loss code. After a success the next hole's figures are laid out
 * again.
 */
#include "panels/punching_panel.h"

#include <charconv>
#include <string>

#include "model/catalogue.h"
#include "model/format.h"
#include "model/punching.h"
#include "panels/equipment_loss.h"
#include "panels/flash.h"
#include "ui/control_groups.h"
#include "ui/message_log.h"
#include "ui/tooltip.h"

namespace furnace {
namespace {

// >= also treats a count past the limit as full.
bool isFull(const SimState& s, int n) { return s.kongshu(n) >= holeLimit(n); }

}  // namespace

std::int64_t figure(const Window& w, std::string_view label) {
    const std::string& text = w.caption(label);
    std::int64_t value = 0;
    // from_chars leaves value untouched when the text has no leading digits, so an empty or
    // non-numeric caption reads as 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int visibleTier(const Window& w) {
    for (int t = 1; t <= kTierCount; ++t) {
        if (w.isShown("dkcl", t)) return t;
    }
    return 0;
}

void dkcgl(Form1& f, int x, int n, std::int64_t b) {
    // When the model recomputes nothing, the label keeps its previous text.
    if (!recomputeCgl(f.s, x, n, b)) return;
    f.w.setCaption("cglxs", formatPercentNumber(f.s.cgl) + "%");
    f.w.show("cglxs");
}

void dkj_Click(Form1& f) {
    // The button can show uncovered with no piece on the panel: a flash that
    // ends after the panel was reopened uncovers it. There is nothing to punch.
    if (f.s.dqzb == 0 || isFull(f.s, f.s.dqzb) || visibleTier(f.w) == 0) return;
    // The attempt pays what the panel shows: the boost count, the gold cost
    // and the material whose picture is up.
    const PunchInputs in{figure(f.w, "sxgs"), static_cast<int>(figure(f.w, "dkq")), visibleTier(f.w)};
    f.w.show("dkj0");
    startFlash(f.w, f.ws.gx1z, "gx1");
    const auto result = punchAttempt(f.s, f.rng, in);
    addMessage(f.w, f.ws.xxts, result.outcome == PunchOutcome::Success ? kPunchingSuccess : kPunchingFailure);
    if (result.outcome == PunchOutcome::Destroyed) baozb(f);
    // baozb may have ended the game and closed the window; nothing below may touch it then.
    if (f.w.closed()) return;
    const int n = f.s.dqzb;
    // After a loss bzbz is 1 and dqzb is 0, so no tooltip is drawn for the gone piece.
    if (f.ws.bzbz != 1) pingtu(f.w, currentPiece(f.s));
    if (result.outcome == PunchOutcome::Success) {
        // The rate is for the next hole: with 2 holes after this success, hole 3 at the same boost
        // count.
        dkcgl(f, n, f.s.kongshu(n) + 1, in.boosts);
        dkqita(f);
    }
}

void gx1_Timer(Form1& f) {
    if (stepFlash(f.w, f.ws.gx1z) == kFlashLastFrame) {
        endFlash(f.w, "gx1");
        dkjqx(f);
    }
}

void dkjqx(Form1& f) {
    f.w.hide("dkj0");
    // The cover stays up only over a full piece, and then the boost slot and the next-hole figures
    // go as well.
    if (f.s.dqzb == 0 || !isFull(f.s, f.s.dqzb)) return;
    f.w.show("dkj0");
    hideGroup(f.w, kBoostSlot);
    hideGroup(f.w, kNextHoleFigures);
}

void dkqita(Form1& f) {
    f.w.show("dksx");
    const int n = f.s.dqzb;
    if (n == 0) return;
    const auto next = nextHoleInputs(f.s, n, 0);
    if (!next) {
        hideMaterials(f.w);
        f.w.hide("dkx");
        f.w.hide("cglxs");
    } else {
        f.w.show("dkq");
        f.w.show("dkx");
        showGroup(f.w, kBoostSlot);
        f.w.disable("jian");
        f.w.setCaption("dkx", std::to_string(f.s.kongshu(n) + 1));
        f.w.setCaption("dkq", std::to_string(next->gold));
        // Only the tier this hole needs shows, and visibleTier reads it back for the next attempt.
        for (int t = 1; t <= kTierCount; ++t) f.w.setShown(f.w.id("dkcl", t), t == next->tier);
    }
    f.w.setCaption("dksx", std::to_string(holeLimit(n)));
}

void jia_Click(Form1& f) {
    const std::int64_t count = figure(f.w, "sxgs") + 1;
    f.w.setCaption("sxgs", std::to_string(count));
    if (f.s.dqzb != 0) dkcgl(f, f.s.dqzb, f.s.kongshu(f.s.dqzb) + 1, count);
    if (count > 0) f.w.enable("jian");
}

void jian_Click(Form1& f) {
    const std::int64_t count = figure(f.w, "sxgs") - 1;
    f.w.setCaption("sxgs", std::to_string(count));
    if (f.s.dqzb != 0) dkcgl(f, f.s.dqzb, f.s.kongshu(f.s.dqzb) + 1, count);
    if (count == 0) f.w.disable("jian");
}

}  // namespace furnace
