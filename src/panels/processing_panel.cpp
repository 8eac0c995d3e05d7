#include "panels/processing_panel.h"

#include <string>

#include "model/processing.h"
#include "panels/flash.h"
#include "ui/message_log.h"
#include "ui/tooltip.h"

namespace furnace {

void jgj_Click(Form1& f) {
    f.w.show("jgj0");
    startFlash(f.w, f.s.gx2z, "gx2");
    const auto result = processAttempt(f.s, f.rng);
    addMessage(f.w, f.s.xxts, result.success ? kProcessingSuccess : kProcessingFailure);
    const int n = f.s.dqzb;
    pingtu(f.w, f.s, n, f.s.jgdj(n), f.s.kongshu(n), f.s.jgyc(n), f.s.dkyc(n));
    jgqita(f);
}

void gx2_Timer(Form1& f) {
    stepFlash(f.w, f.s.gx2z);
    if (f.s.gx2z == 7) f.w.hide("jgj0");
    if (f.s.gx2z == kFlashEnd) endFlash(f.w, "gx2");
}

void jgqita(Form1& f) {
    const int L = f.s.jgdj(f.s.dqzb);
    f.w.show("jgx");
    f.w.show("jgsx");
    f.w.show("jgq");
    for (const char* name : {"jgwn", "jgwnk", "wn"}) f.w.hide(name);
    if (L >= 3) {
        for (const char* name : {"jgwn", "jgwnk", "wn"}) f.w.show(name);
        f.w.setCaption("jgwn", std::to_string(jgStones(L)));
    }
    f.w.setCaption("jgx", std::to_string(jgNext(L)));
    f.w.setCaption("jgq", std::to_string(jgGold(L)));
    f.w.setShown(f.w.id("zdjg0"), L == kProcessingCap);
}

}  // namespace furnace
