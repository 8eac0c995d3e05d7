#pragma once

#include <string_view>

#include "ui/window.h"

namespace furnace {

// Both furnaces flash the same eight frames tx(1..8) between the empty ends
// tx(0) and tx(9); each keeps its own frame counter and timer.
inline constexpr int kFlashLastFrame = 9;  // the empty end: the flash is over
inline constexpr int kFlashFrames = kFlashLastFrame + 1;

// Starts (or restarts) a flash: frame 1 comes with the first tick.
void startFlash(Window& w, int& frame, std::string_view timer);
// Replaces the previous frame by the next one, advances the counter and
// returns the frame now showing.
int stepFlash(Window& w, int& frame);
// Leaves the window as the end of a flash would, at once: no frame showing,
// the timer off, the counter past the last frame.
void skipFlash(Window& w, int& frame, std::string_view timer);
// After the last frame: the empty end is hidden and the timer stops.
void endFlash(Window& w, std::string_view timer);

}  // namespace furnace
