#include "panels/statistics_window.h"

#include "model/statistics.h"
#include "panels/punching_panel.h"

namespace furnace {
namespace {

constexpr const char* kProcessingButtons[] = {"jgj", "zdjg", "zdqx", "jgl", "dkl", "chaxun"};
constexpr const char* kPunchingButtons[] = {"dkj", "jia", "jian", "jgl", "dkl", "chaxun"};
constexpr const char* kFurnaces[] = {"jgl", "dkl", "xql"};

}  // namespace

void chaxun_Click(Form1& f) {
    if (f.w.isShown("jgjm")) {
        for (const char* name : kProcessingButtons) f.w.disable(name);
    }
    if (f.w.isShown("dkjm")) {
        for (const char* name : kPunchingButtons) f.w.disable(name);
    }
    for (const char* name : kFurnaces) f.w.hide(name);
    f.w.show("tongji");
    f.w.show("tongjibj");
    f.w.setCaption("tongji", summaryText(f.s));
}

void tongji_Click(Form1& f) {
    f.w.hide("tongji");
    f.w.hide("tongjibj");
    if (f.w.isShown("jgjm")) {
        for (const char* name : kProcessingButtons) f.w.enable(name);
    }
    if (f.w.isShown("dkjm")) {
        for (const char* name : {"dkj", "jia", "jgl", "dkl", "chaxun"}) f.w.enable(name);
        if (figure(f.w, "sxgs") > 0) f.w.enable("jian");
    }
    for (const char* name : kFurnaces) f.w.show(name);
}

}  // namespace furnace
