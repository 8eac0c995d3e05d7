#pragma once

#include <array>
#include <span>
#include <string_view>

#include "ui/window.h"

namespace furnace {

// Controls that the handlers switch together, each group named once.
using ControlGroup = std::span<const std::string_view>;

// The three furnaces on the right of the scene.
inline constexpr std::array<std::string_view, 3> kFurnaces = {"jgl", "dkl", "xql"};

// The furnaces' panels, at most one shown at a time.
inline constexpr std::array<std::string_view, 3> kPanelFaces = {"jgjm", "dkjm", "xqjm"};
// The punching panel's boost slot: the item, its frame, the count and + and −.
inline constexpr std::array<std::string_view, 5> kBoostSlot = {"sx", "sxk", "sxgs", "jia", "jian"};
// What a finger held down presses again and again: the boost count's + and −.
inline constexpr std::array<std::string_view, 2> kRepeatOnHold = {"jia", "jian"};
// The figures of the next hole: success rate, hole number and gold cost.
inline constexpr std::array<std::string_view, 3> kNextHoleFigures = {"cglxs", "dkx", "dkq"};
// Everything on the punching panel but its background and the materials:
// the button, its cover, the hole limit, the boost slot and the figures.
inline constexpr std::array<std::string_view, 11> kPunchingControls = {
    "dkj", "dkj0", "dksx", "sx", "sxk", "sxgs", "jia", "jian", "cglxs", "dkx", "dkq"};
// Everything on the processing panel but its background.
inline constexpr std::array<std::string_view, 12> kProcessingControls = {
    "jgsx", "jgwn", "jgwnk", "wn", "jgq", "jgx", "jgj", "jgj0", "zkbl", "zdjg", "zdjg0", "zdqx"};
// The 万年玄石 figure with its frame and picture, shown from level 3.
inline constexpr std::array<std::string_view, 3> kStoneCost = {"jgwn", "jgwnk", "wn"};

// What the statistics window switches off on each panel while it is open.
inline constexpr std::array<std::string_view, 6> kProcessingButtons = {"jgj", "zdjg", "zdqx",
                                                                       "jgl", "dkl",  "chaxun"};
inline constexpr std::array<std::string_view, 6> kPunchingButtons = {"dkj", "jia", "jian",
                                                                     "jgl", "dkl", "chaxun"};

void showGroup(Window& w, ControlGroup names);
void hideGroup(Window& w, ControlGroup names);
void enableGroup(Window& w, ControlGroup names);
void disableGroup(Window& w, ControlGroup names);

// The material pictures dkcl(1..7) of the punching panel.
void hideMaterials(Window& w);

}  // namespace furnace
