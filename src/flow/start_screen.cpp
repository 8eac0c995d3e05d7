/*
 * Runs the start screen: the start button reveals the profession choice, and choosing a profession
 * opens the furnaces with the processing panel and lists only the pieces that profession owns.
 */
#include "flow/start_screen.h"

#include "flow/furnaces.h"
#include "model/catalogue.h"
#include "panels/equipment_loss.h"
#include "ui/control_groups.h"

namespace furnace {

void kaishi_Click(Form1& f) {
    f.w.hide("kaishi");
    f.w.show("zyxzk");
    for (int k = 1; k <= kProfessionCount; ++k) f.w.show("zhiye", k);
}

void zhiye_Click(Form1& f, int index) {
    Window& w = f.w;
    w.show("cx");
    f.s.dqzy = index;
    w.hide("sy");
    showGroup(w, kFurnaces);
    jgl_Click(f);
    for (int n = 1; n <= kPieceCount; ++n) {
        if (ownsPiece(index, n)) w.show("xzb", n);
    }
    w.hide("zyxzk");
    for (int k = 1; k <= kProfessionCount; ++k) w.hide("zhiye", k);
    zbpt(f);
}

}  // namespace furnace
