#pragma once

#include <string_view>

#include "ui/window.h"

namespace furnace {

inline constexpr int kLogCapacity = 10;

// Appends a message to the log `Label1`; the eleventh empties it first.
// `xxts` counts the messages since the log was last emptied.
void addMessage(Window& w, int& xxts, std::string_view message);
void emptyLog(Window& w, int& xxts);

}  // namespace furnace
