#include "ui/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace furnace {
namespace {

// `meaning` is the table's word on a name that exists under another index.
[[noreturn]] void unknown(std::string_view kind, std::string_view name, int index,
                          std::string_view meaning = {}) {
    std::fprintf(stderr, "no %.*s named %.*s(%d)", static_cast<int>(kind.size()), kind.data(),
                 static_cast<int>(name.size()), name.data(), index);
    if (!meaning.empty()) {
        std::fprintf(stderr, "; %.*s is %.*s", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(meaning.size()), meaning.data());
    }
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace

Window::Window() {
    const auto table = controlTable();
    controls_.reserve(table.size());
    clickHandlers_.resize(table.size());
    for (const auto& def : table) {
        const auto id = static_cast<ControlId>(controls_.size());
        controls_.push_back({&def, def.shownAtStart, true, std::string(def.caption), def.colour,
                             def.rect.left, def.rect.top});
        auto& slots = byName_[def.name];
        const auto slot = static_cast<std::size_t>(def.index < 0 ? 0 : def.index);
        if (slots.size() <= slot) slots.resize(slot + 1, -1);
        slots[slot] = id;
        if (def.kind == Kind::Timer) timers_.push_back({id, def.intervalMs, false, 0, {}});
    }
}

ControlId Window::id(std::string_view name, int index) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) unknown("control", name, index);
    const auto slot = index < 0 ? 0U : static_cast<std::size_t>(index);
    // A known name with a wrong index: say what the name is. Looked up only
    // then: this is on every read of a control.
    const auto what = [&] {
        const auto some = *std::max_element(it->second.begin(), it->second.end());
        return controls_[static_cast<std::size_t>(some)].def->what;
    };
    if (slot >= it->second.size() || it->second[slot] < 0) unknown("control", name, index, what());
    const ControlId found = it->second[slot];
    if ((controls_[static_cast<std::size_t>(found)].def->index < 0) != (index < 0))
        unknown("control", name, index, what());
    return found;
}

void Window::setShown(ControlId id, bool shown) { controls_[static_cast<std::size_t>(id)].shown = shown; }

Rect Window::rect(ControlId id) const {
    const auto& c = control(id);
    return {c.left, c.top, c.def->rect.width, c.def->rect.height};
}

std::optional<ControlId> Window::hitTest(double x, double y) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const auto& c = controls_[i];
        if (c.def->kind == Kind::Timer || !c.shown) continue;
        const auto id = static_cast<ControlId>(i);
        if (rect(id).contains(x, y)) return id;
    }
    return std::nullopt;
}

ClickResult Window::click(double x, double y) {
    if (closed_) return {};
    ClickResult result{hitTest(x, y), false};
    if (!result.hit) return result;
    const auto slot = static_cast<std::size_t>(*result.hit);
    const auto& c = controls_[slot];
    // A disabled control looks unchanged, so it still covers what lies
    // beneath it: it swallows the click like a control with no operation.
    // Nothing that the player cannot see may be reached through it.
    if (!c.enabled || !c.def->clickable || !clickHandlers_[slot]) return result;
    const auto handler = clickHandlers_[slot];  // the handler may rebind itself
    handler(c.def->index);
    result.handled = true;
    return result;
}

std::optional<Point> Window::tapPoint(double x, double y, double reach) const {
    const auto operates = [&](std::size_t slot) {
        return controls_[slot].def->clickable && static_cast<bool>(clickHandlers_[slot]);
    };
    const auto under = hitTest(x, y);
    if (under && operates(static_cast<std::size_t>(*under))) return Point{x, y};
    std::optional<Point> best;
    double bestDistance = reach;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const auto& c = controls_[i];
        if (c.def->kind == Kind::Timer || !c.shown || !c.enabled || !operates(i)) continue;
        const auto id = static_cast<ControlId>(i);
        const Rect r = rect(id);
        if (r.width <= 0 || r.height <= 0) continue;
        // The nearest point half a pixel inside, so that it lies in the rectangle.
        const double inset = std::min({0.5, r.width / 2, r.height / 2});
        const Point p{std::clamp(x, r.left + inset, r.left + r.width - inset),
                      std::clamp(y, r.top + inset, r.top + r.height - inset)};
        const double d = std::hypot(p.x - x, p.y - y);
        // A control covered where the finger is nearest is not pressed through its cover.
        if (d > bestDistance || hitTest(p.x, p.y) != id) continue;
        bestDistance = d;
        best = p;
    }
    return best;
}

void Window::onClick(std::string_view name, const ClickHandler& handler) {
    const auto it = byName_.find(name);
    if (it == byName_.end()) unknown("control", name, -1);
    for (const ControlId row : it->second) {
        if (row < 0) continue;
        if (!controls_[static_cast<std::size_t>(row)].def->clickable) unknown("clickable control", name, -1);
        clickHandlers_[static_cast<std::size_t>(row)] = handler;
    }
}

std::size_t Window::timerSlot(std::string_view name) const {
    const ControlId row = id(name);
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].id == row) return i;
    }
    unknown("timer", name, -1);
}

Window::Timer& Window::timer(std::string_view name) { return timers_[timerSlot(name)]; }

const Window::Timer& Window::timer(std::string_view name) const { return timers_[timerSlot(name)]; }

void Window::setTimer(std::string_view name, bool on) {
    auto& t = timer(name);
    // A timer switched on starts its interval; one already on keeps its rhythm.
    if (on && !t.on) t.due = now_ + t.intervalMs;
    t.on = on;
}

void Window::setInterval(std::string_view name, int ms) {
    auto& t = timer(name);
    // The tick in waiting keeps the time since the last one; never in the past.
    if (t.on) t.due = std::max(now_, t.due + ms - t.intervalMs);
    t.intervalMs = ms;
}

bool Window::timerOn(std::string_view name) const { return timer(name).on; }

void Window::onTick(std::string_view name, TickHandler handler) { timer(name).handler = std::move(handler); }

std::optional<std::int64_t> Window::nextDue() const {
    std::optional<std::int64_t> due;
    for (const auto& t : timers_) {
        if (t.on && (!due || t.due < *due)) due = t.due;
    }
    return due;
}

void Window::advanceTo(std::int64_t time) {
    while (!closed_) {
        Timer* next = nullptr;
        for (auto& t : timers_) {
            if (t.on && t.due <= time && (!next || t.due < next->due)) next = &t;
        }
        if (!next) break;
        now_ = next->due;
        next->due += next->intervalMs;
        if (next->handler) next->handler();
    }
    if (time > now_) now_ = time;
}

std::vector<Window::TimerState> Window::timerStates() const {
    std::vector<TimerState> out;
    out.reserve(timers_.size());
    for (const auto& t : timers_) out.push_back({t.on, t.intervalMs, t.due});
    return out;
}

void Window::restore(const std::vector<ControlState>& controls, const std::vector<TimerState>& timers,
                     std::int64_t now) {
    for (std::size_t i = 0; i < controls_.size() && i < controls.size(); ++i) {
        // The table's own row stays: only the live state comes from outside.
        const ControlDef* def = controls_[i].def;
        controls_[i] = controls[i];
        controls_[i].def = def;
    }
    for (std::size_t i = 0; i < timers_.size() && i < timers.size(); ++i) {
        timers_[i].on = timers[i].on;
        timers_[i].intervalMs = timers[i].intervalMs;
        timers_[i].due = timers[i].due;
    }
    now_ = now;
}

void Window::setCaption(std::string_view name, int index, std::string_view text) {
    mut(name, index).caption = text;
}

}  // namespace furnace
