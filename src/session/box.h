#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/draw.h"

namespace furnace {

// A modal box in the game's look: a dark panel with a gold rim, its title
// on a red strip, its text, and its buttons at the foot, 确定 first. Laid
// out here once; a front end replays `ops` on a surface `width` × `height`
// at its own origin and tells the buttons apart by their order.
struct BoxPanel {
    DrawList ops;
    double width = 0;
    double height = 0;
    std::vector<Rect> buttons;  // where each button lies, 确定 first
};

enum class BoxAlign { Centre, Left };

// The widest a box stands, rim to rim, unless the room is narrower.
inline constexpr double kBoxWidest = 468;

// A box of `text` under `title`: lines break at the box's width and at
// line feeds. `more` labels buttons after 确定. `room` is the most width the
// front end has for it.
BoxPanel layoutBox(std::string_view title, std::string_view text, TextMeasure& measure,
                   BoxAlign align = BoxAlign::Centre, const std::vector<std::string>& more = {},
                   double room = kBoxWidest);

// What the help says of the front end it is shown in.
struct HelpFacts {
    bool keyboard = true;  // F1 and F2 can be pressed
    bool menu = true;      // a right-click opens the game's menu
    bool touch = false;    // fingers: pinch, double tap and hold
};

// The help: how to play, what the advisor's figures mean, the keys. `room`
// is the most width the front end has for it; where it is taller than
// `roomHeight`, it is laid out wider, up to `room`, in fewer lines.
BoxPanel layoutHelp(const HelpFacts& facts, TextMeasure& measure, double room = kBoxWidest,
                    double roomHeight = 1e9);

// The keys the game answers, as a front end names them, and what they do.
enum class Key { Return, Escape, F1, F2, Other };
enum class KeyCommand { None, CloseBox, Help, ToggleAdvisor };

// While a box is up only its own keys work: Return and Escape close it as 确定 does.
KeyCommand keyCommand(Key key, bool boxOpen);

}  // namespace furnace
