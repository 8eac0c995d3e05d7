#include "panels/statistics_window.h"

#include "model/statistics.h"
#include "panels/punching_panel.h"
#include "ui/control_groups.h"

namespace furnace {

// Opens and closes the consumption summary over the current panel: opening disables the buttons of
// whichever panel is showing and hides the furnaces, and closing switches them back on by the same
// test.
void chaxun_Click(Form1& f) {
    // Only a group whose panel is showing is touched, so closing restores exactly what opening
    // disabled.
    if (f.w.isShown("jgjm")) disableGroup(f.w, kProcessingButtons);
    if (f.w.isShown("dkjm")) disableGroup(f.w, kPunchingButtons);
    hideGroup(f.w, kFurnaces);
    f.w.show("tongji");
    f.w.show("tongjibj");
    f.w.setCaption("tongji", summaryText(f.s));
}

void tongji_Click(Form1& f) {
    f.w.hide("tongji");
    f.w.hide("tongjibj");
    if (f.w.isShown("jgjm")) enableGroup(f.w, kProcessingButtons);
    if (f.w.isShown("dkjm")) {
        enableGroup(f.w, kPunchingButtons);
        // − stays off at a count of 0, as + and − keep it.
        if (figure(f.w, "sxgs") <= 0) f.w.disable("jian");
    }
    showGroup(f.w, kFurnaces);
}

}  // namespace furnace
