/*
 * Takes the current piece out of play after it is lost: every control tied to it and to the open
 * panels is hidden, the remaining list entries are closed up, and once the lost count reaches the
 * number of pieces the profession owns the game ends.
 */
#include "flow/equipment_loss.h"

#include "model/catalogue.h"

namespace furnace {

void baozb(Form1& f) {
    Window& w = f.w;
    const int n = f.s.dqzb;
    ++f.s.bzsl;

    w.hide("kg");
    // The level and hole controls are indexed by the figure itself, so they are hidden only when
    // that figure is above zero.
    if (f.s.jgdj(n) > 0) w.hide("jg", f.s.jgdj(n));
    if (f.s.kongshu(n) > 0) w.hide("ks", f.s.kongshu(n));
    w.hide("zb", n);
    for (const char* name : {"ksl", "ksk", "jgycbz", "dkycbz", "sycbz", "jgyck", "dkyck", "jgycsz", "dkycsz",
                             "shang", "xia", "dmz", "zbmz", "kgg"}) {
        w.hide(name);
    }

    w.hide("xzb", n);
    w.hide("xzzb", n);

    w.hide("dkj");
    w.hide("cglxs");
    w.setCaption("cglxs", "");
    for (const char* name : {"sx", "sxk", "sxgs", "dkx", "jia", "jian", "dksx", "dkq"}) w.hide(name);
    for (int t = 1; t <= kTierCount; ++t) w.hide("dkcl", t);

    for (int i = 1; i <= kPieceCount; ++i) w.hide("xzzb", i);
    zbpt(f);
    f.s.bzbz = 1;
    // Profession 5 owns five pieces and the others four, so losing the last owned piece ends the
    // game.
    if (f.s.bzsl == pieceCount(f.s.dqzy)) over_x(f);
    f.s.dqzb = 0;
}

void over_x(Form1& f) {
    f.host.messageBox(kGameOverText, kGameOverTitle);
    f.w.close();
    f.host.closeWindow();
}

// Stacks the shown list entries from top 80 in steps of 40, in piece order, and skips hidden ones;
// the third shown entry lands at 160.
void zbpt(Form1& f) {
    int k = 0;
    for (int n = 1; n <= kPieceCount; ++n) {
        if (!f.w.isShown("xzb", n)) continue;
        ++k;
        f.w.setTop("xzb", n, 40 + 40 * k);
    }
}

}  // namespace furnace
