/*
 * Applies one Window call to every name of a group, so handlers switch related controls together,
 * and hides every tier's numbered material picture.
 */
#include "ui/control_groups.h"

#include "model/catalogue.h"

namespace furnace {

void showGroup(Window& w, ControlGroup names) {
    for (const auto name : names) w.show(name);
}

void hideGroup(Window& w, ControlGroup names) {
    for (const auto name : names) w.hide(name);
}

void enableGroup(Window& w, ControlGroup names) {
    for (const auto name : names) w.enable(name);
}

void disableGroup(Window& w, ControlGroup names) {
    for (const auto name : names) w.disable(name);
}

void hideMaterials(Window& w) {
    // Material pictures are numbered from 1 to kTierCount.
    for (int t = 1; t <= kTierCount; ++t) w.hide("dkcl", t);
}

}  // namespace furnace
