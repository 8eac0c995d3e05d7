/*
 * Connects the window's named controls to the game's handlers. Each callback captures the Form1 by
 * reference, so the Form1 must outlive the window's callbacks. Indexed controls pass the clicked
 * index on, plain ones ignore it, and the three timers are bound the same way.
 */
#include "flow/wiring.h"

#include "flow/furnaces.h"
#include "flow/start_screen.h"
#include "panels/auto_processing.h"
#include "panels/processing_panel.h"
#include "panels/punching_panel.h"
#include "panels/statistics_window.h"

namespace furnace {

void Form_Load(Form1& f) { newSession(f.s); }

void wireHandlers(Form1& f) {
    Window& w = f.w;
    const auto bind = [&w, &f](std::string_view name, void (*handler)(Form1&)) {
        w.onClick(name, [&f, handler](int) { handler(f); });
    };
    // Used for the control arrays, where the index is the profession or piece number.
    const auto bindIndexed = [&w, &f](std::string_view name, void (*handler)(Form1&, int)) {
        w.onClick(name, [&f, handler](int index) { handler(f, index); });
    };
    bind("kaishi", kaishi_Click);
    bindIndexed("zhiye", zhiye_Click);
    bind("jgl", jgl_Click);
    bind("dkl", dkl_Click);
    bind("xql", xql_Click);
    bindIndexed("xzb", xzb_Click);
    bind("cx", cx_Click);
    bind("jgj", jgj_Click);
    bind("dkj", dkj_Click);
    bind("jia", jia_Click);
    bind("jian", jian_Click);
    bind("chaxun", chaxun_Click);
    bind("tongji", tongji_Click);
    bind("zdjg", zdjg_Click);
    bind("zdqx", zdqx_Click);
    w.onTick("gx1", [&f] { gx1_Timer(f); });
    w.onTick("gx2", [&f] { gx2_Timer(f); });
    w.onTick("zidong", [&f] { zidong_Timer(f); });
}

}  // namespace furnace
