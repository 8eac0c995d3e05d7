#include "panels/equipment_loss.h"

#include "model/catalogue.h"
#include "ui/control_groups.h"
#include "ui/tooltip.h"

namespace furnace {

void baozb(Form1& f) {
    Window& w = f.w;
    const int n = f.s.dqzb;
    ++f.s.bzsl;

    hideTooltip(w);
    w.hide("xzb", n);

    // The punching panel keeps its background and the button's cover, which
    // the attempt put up; everything about the lost piece goes.
    w.hide("dkj");
    w.hide("dksx");
    hideGroup(w, kBoostSlot);
    hideGroup(w, kNextHoleFigures);
    w.setCaption("cglxs", "");
    hideMaterials(w);

    for (int i = 1; i <= kPieceCount; ++i) w.hide("xzzb", i);
    zbpt(f);
    f.ws.bzbz = 1;
    if (f.s.bzsl == pieceCount(f.s.dqzy)) over_x(f);
    f.s.dqzb = 0;
}

void over_x(Form1& f) {
    f.host.messageBox(kGameOverText, kGameOverTitle);
    f.w.close();
    f.host.closeWindow();
}

void zbpt(Form1& f) {
    int k = 0;
    for (int n = 1; n <= kPieceCount; ++n) {
        if (!f.w.isShown("xzb", n)) continue;
        ++k;
        f.w.setTop("xzb", n, 40 + 40 * k);
    }
}

}  // namespace furnace
