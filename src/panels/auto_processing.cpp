#include "panels/auto_processing.h"

#include "model/processing.h"
#include "panels/processing_panel.h"
#include "ui/message_log.h"

namespace furnace {
namespace {

constexpr const char* kLocked[] = {"jgj", "zdjg", "jgl", "dkl", "chaxun"};
constexpr const char* kFurnaces[] = {"jgl", "dkl", "xql"};

void setListEnabled(Window& w, bool on) {
    for (int n = 1; n <= 21; ++n) on ? w.enable("xzb", n) : w.disable("xzb", n);
}

}  // namespace

void zdjg_Click(Form1& f) {
    for (const char* name : kLocked) f.w.disable(name);
    for (const char* name : kFurnaces) f.w.hide(name);
    f.w.show("zdqx");
    f.w.hide("zdjg");
    f.w.hide("cx");
    setListEnabled(f.w, false);
    f.w.show("zdjg0");
    f.s.zdmb = f.s.jgdj(f.s.dqzb) >= kHiddenGradeFrom ? kProcessingCap : kHiddenGradeFrom;
    f.w.setTimer("zidong", true);
}

void zidong_Timer(Form1& f) {
    jgj_Click(f);
    const int level = f.s.jgdj(f.s.dqzb);
    if (level == f.s.zdmb) {
        for (const char* name : kLocked) f.w.enable(name);
        for (const char* name : kFurnaces) f.w.show(name);
        f.w.setTimer("zidong", false);
        f.w.hide("zdjg0");
        f.w.show("zdjg");
        f.w.hide("zdqx");
        f.w.show("cx");
        setListEnabled(f.w, true);
        addMessage(f.w, f.s.xxts, kAutoDone);
    }
    if (level == kProcessingCap) f.w.show("zdjg0");
}

void zdqx_Click(Form1& f) {
    f.w.hide("zdqx");
    f.w.setTimer("zidong", false);
    f.w.hide("zdjg0");
    f.w.show("zdjg");
    for (const char* name : kLocked) f.w.enable(name);
    f.w.show("cx");
    for (const char* name : kFurnaces) f.w.show(name);
    setListEnabled(f.w, true);
    addMessage(f.w, f.s.xxts, kAutoCancelled);
}

}  // namespace furnace
