#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/controls.h"

namespace furnace {

using ControlId = int;  // a row of the control table

// The live state of one control.
struct ControlState {
    const ControlDef* def;
    bool shown;
    bool enabled = true;
    std::string caption;
    Rgb colour;
    double left;
    double top;
};

// What a click at a point met.
struct ClickResult {
    std::optional<ControlId> hit;  // the uppermost shown control there, if any
    bool handled = false;          // whether its click operation ran
};

// The window without any toolkit: the controls of the table with their
// state, the click rule and the timers on a virtual clock. The front end
// paints `controls()` and forwards presses and elapsed time.
class Window {
public:
    using ClickHandler = std::function<void(int index)>;
    using TickHandler = std::function<void()>;

    Window();

    ControlId id(std::string_view name, int index = -1) const;
    const ControlState& control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
    const std::vector<ControlState>& controls() const { return controls_; }

    void show(std::string_view name, int index = -1) { setShown(id(name, index), true); }
    void hide(std::string_view name, int index = -1) { setShown(id(name, index), false); }
    void setShown(ControlId id, bool shown);
    bool isShown(std::string_view name, int index = -1) const { return at(name, index).shown; }

    void enable(std::string_view name, int index = -1) { mut(name, index).enabled = true; }
    void disable(std::string_view name, int index = -1) { mut(name, index).enabled = false; }
    bool isEnabled(std::string_view name, int index = -1) const { return at(name, index).enabled; }

    // Out of line: inlined, GCC 12 misreads the copy of a short literal as an overlap (-Wrestrict).
    void setCaption(std::string_view name, std::string_view text) { setCaption(name, -1, text); }
    void setCaption(std::string_view name, int index, std::string_view text);
    const std::string& caption(std::string_view name, int index = -1) const {
        return at(name, index).caption;
    }

    void setColour(std::string_view name, Rgb c) { mut(name, -1).colour = c; }
    Rgb colour(std::string_view name) const { return at(name, -1).colour; }

    void setTop(std::string_view name, int index, double top) { mut(name, index).top = top; }
    void setTop(std::string_view name, double top) { setTop(name, -1, top); }
    double top(std::string_view name, int index = -1) const { return at(name, index).top; }
    void setLeft(std::string_view name, int index, double left) { mut(name, index).left = left; }
    double left(std::string_view name, int index = -1) const { return at(name, index).left; }
    double height(std::string_view name, int index = -1) const { return at(name, index).def->rect.height; }
    Rect rect(ControlId id) const;
    // Where a player presses a control: the middle of its rectangle.
    Point centre(ControlId id) const { return rect(id).centre(); }

    // The click rule: the uppermost shown control whose rectangle holds the
    // point takes the click, even when it is disabled or has no click
    // operation; nothing beneath it sees the click.
    std::optional<ControlId> hitTest(double x, double y) const;
    ClickResult click(double x, double y);
    // Where a finger's tap at a point presses, for a finger that covers
    // `reach` logical pixels around it: the point itself when a control with
    // a click operation (enabled or not) lies there; else, within reach, the
    // nearest visible point of the nearest enabled control with one; else
    // nothing (a tap on a picture or the background far from any control).
    std::optional<Point> tapPoint(double x, double y, double reach) const;
    void onClick(std::string_view name, const ClickHandler& handler);

    // Timers on a virtual clock in milliseconds.
    void setTimer(std::string_view name, bool on);
    bool timerOn(std::string_view name) const;
    // A new interval between ticks, from the next tick on; the table's at start.
    void setInterval(std::string_view name, int ms);
    int interval(std::string_view name) const { return timer(name).intervalMs; }
    void onTick(std::string_view name, TickHandler handler);
    std::int64_t now() const { return now_; }
    // When the next tick is due, if any timer is on.
    std::optional<std::int64_t> nextDue() const;
    // Delivers every tick due up to `time`, in time order, one at a time;
    // then the clock reads `time`.
    void advanceTo(std::int64_t time);
    void advanceBy(std::int64_t ms) { advanceTo(now_ + ms); }

    // A timer as a saved session keeps it.
    struct TimerState {
        bool on = false;
        int intervalMs = 0;
        std::int64_t due = 0;
        friend bool operator==(const TimerState&, const TimerState&) = default;
    };
    // The timers in table order.
    std::vector<TimerState> timerStates() const;
    // Puts back what a saved session held: every control's state (in table
    // order, as `controls()` gives them), the timers and the clock. The
    // caller has checked that the sizes match.
    void restore(const std::vector<ControlState>& controls, const std::vector<TimerState>& timers,
                 std::int64_t now);

    // Once the window is closed it takes no more clicks or ticks.
    void close() { closed_ = true; }
    bool closed() const { return closed_; }

private:
    struct Timer {
        ControlId id;
        int intervalMs;
        bool on = false;
        std::int64_t due = 0;
        TickHandler handler;
    };

    const ControlState& at(std::string_view name, int index) const { return control(id(name, index)); }
    ControlState& mut(std::string_view name, int index) {
        return controls_[static_cast<std::size_t>(id(name, index))];
    }
    std::size_t timerSlot(std::string_view name) const;
    Timer& timer(std::string_view name);
    const Timer& timer(std::string_view name) const;

    std::vector<ControlState> controls_;
    std::vector<ClickHandler> clickHandlers_;
    // Rows by name, then by array index (slot 0 for a single control).
    std::unordered_map<std::string_view, std::vector<ControlId>> byName_;
    std::vector<Timer> timers_;
    std::int64_t now_ = 0;
    bool closed_ = false;
};

}  // namespace furnace
