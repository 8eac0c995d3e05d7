/*
 * Switches the main area between the processing, punching and detail panels, chooses a piece, and
 * ends a game. Opening a panel hides the other panels' controls. When a piece is already chosen,
 * the opening handler calls xzb_Click again so that the new panel shows that piece's figures.
 * xzb_Click reads which panel is shown to decide what to refresh, so the panel must be shown
 * before that call.
 */
#include "flow/furnaces.h"

#include "model/catalogue.h"
#include "model/processing.h"
#include "panels/processing_panel.h"
#include "panels/punching_panel.h"
#include "panels/statistics_window.h"
#include "ui/control_groups.h"
#include "ui/message_log.h"
#include "ui/tooltip.h"

namespace furnace {

void jgl_Click(Form1& f) {
    Window& w = f.w;
    const int n = f.s.dqzb;
    // jgj0 is shown in place of jgj while no piece is chosen; xzb_Click swaps them back.
    if (n == 0) w.show("jgj0");
    w.hide("xqjm");
    w.hide("dkjm");
    hideGroup(w, kPunchingControls);
    hideMaterials(w);
    w.show("jgjm");
    w.hide("jgj");
    w.show("zkbl");
    w.show("chaxun");
    // The automatic button is offered only while the piece is below the level cap of 15.
    if (n > 0 && f.s.jgdj(n) < kProcessingCap) w.show("zdjg");
    if (n > 0 && w.isShown("xzb", n)) xzb_Click(f, n);
}

void dkl_Click(Form1& f) {
    Window& w = f.w;
    w.hide("xqjm");
    w.show("dkjm");
    w.show("dkj");
    w.show("dkj0");
    w.hide("jgjm");
    hideGroup(w, kProcessingControls);
    if (f.s.dqzb > 0) xzb_Click(f, f.s.dqzb);
    dkqita(f);
}

void xql_Click(Form1& f) {
    f.w.show("xqjm");
    f.w.hide("dkjm");
    f.w.hide("jgjm");
}

void xzb_Click(Form1& f, int index) {
    Window& w = f.w;
    SimState& s = f.s;
    w.setCaption("sxgs", "0");
    w.hide("ksl");
    f.ws.bzbz = 0;
    s.dqzb = index;
    // Read once, before any control changes, because the rest of the method decides by it what to
    // refresh.
    const bool punching = w.isShown("dkjm");
    if (punching) w.show("dkj");
    for (int i = 1; i <= kPieceCount; ++i) w.hide("xzzb", i);
    w.show("xzzb", index);
    w.setLeft("xzzb", index, w.left("xzb", index) + 2);
    w.setTop("xzzb", index, w.top("xzb", index));
    pingtu(w, currentPiece(s));
    if (w.isShown("jgjm")) {
        w.show("jgj");
        w.hide("jgj0");
        jgqita(f);
        w.show("zdjg");
    }
    if (punching) {
        dkqita(f);
        dkjqx(f);
        // The rate shown is for the next hole, one past those already punched.
        dkcgl(f, s.dqzb, s.kongshu(s.dqzb) + 1, 0);
        if (s.kongshu(index) < holeLimit(index)) w.show("dkx");
    }
    if (s.jgdj(index) < kProcessingCap) w.hide("zdjg0");
}

void cx_Click(Form1& f) {
    Window& w = f.w;
    SimState& s = f.s;
    // An open statistics window is closed through its own handler before the other controls are
    // hidden.
    if (w.isShown("tongji")) tongji_Click(f);

    hideTooltip(w);
    hideGroup(w, kPunchingControls);
    hideGroup(w, kProcessingControls);
    for (const char* name : {"chaxun", "tongji", "tongjibj", "jgjm", "dkjm"}) w.hide(name);

    for (int n = 1; n <= kPieceCount; ++n) {
        w.hide("xzb", n);
        w.hide("xzzb", n);
    }
    resetGame(s);
    f.ws.history.fill({});
    hideMaterials(w);

    for (int k = 1; k <= kProfessionCount; ++k) w.show("zhiye", k);
    w.show("zyxzk");
    w.show("sy");
    emptyLog(w, f.ws.xxts);
}

}  // namespace furnace
