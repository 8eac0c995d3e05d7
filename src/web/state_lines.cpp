/*
 * Builds the comparison lines in two passes over the controls: first each shown control that is
 * not a timer, then each timer that is on, then a closing marker.
 */
#include "web/state_lines.h"

#include <cstdio>

namespace furnace {
namespace {

std::string number(double v) {
    char buf[32];
    // Two decimals, so a left of 3.5 prints as 3.50 on either front end.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string hex(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

}  // namespace

std::vector<std::string> stateLines(const Window& w) {
    std::vector<std::string> lines;
    for (const ControlState& c : w.controls()) {
        const ControlDef& d = *c.def;
        if (d.kind == Kind::Timer || !c.shown) continue;
        std::string line(d.name);
        if (d.index >= 0) line += "(" + std::to_string(d.index) + ")";
        line += " @" + number(c.left) + "," + number(c.top);
        // Only a label with a non-empty caption adds it and its colour, in lowercase hex such as
        // #ff0000.
        if (d.kind == Kind::Label && !c.caption.empty()) line += " \"" + c.caption + "\" " + hex(c.colour);
        if (!c.enabled) line += " disabled";
        lines.push_back(std::move(line));
    }
    for (const ControlState& c : w.controls()) {
        if (c.def->kind == Kind::Timer && w.timerOn(c.def->name))
            lines.push_back("timer " + std::string(c.def->name));
    }
    if (w.closed()) lines.emplace_back("closed");
    return lines;
}

}  // namespace furnace
