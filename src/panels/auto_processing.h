#pragma once

#include "ui/form1.h"

namespace furnace {

inline constexpr std::string_view kAutoDone = "【系统】自动完成";
inline constexpr std::string_view kAutoCancelled = "【系统】自动取消";

// 自动加工: locks the window and lets the timer process up to level 10, or
// 15 when the piece is at 10 already. At the instant speed the whole run
// happens in the click.
void zdjg_Click(Form1& f);
// One attempt through the processing button, and the end test.
void zidong_Timer(Form1& f);

// An instant run that has not reached its target after this many attempts
// (rolls no fair source gives) goes on at the fastest pace instead, so that
// the window never hangs.
inline constexpr std::int64_t kInstantAttempts = 20'000;

// The timer's interval at a speed (the table kSpeeds).
constexpr int autoInterval(AutoSpeed speed) { return speedRow(speed).intervalMs; }
// Chooses the speed of auto runs, also of one under way: 即时 finishes a run
// under way at once, where the game's own pace would have ended it.
void setAutoSpeed(Form1& f, AutoSpeed speed);
// 取消: stops the run and unlocks the window; the attempts made stay made.
void zdqx_Click(Form1& f);

}  // namespace furnace
