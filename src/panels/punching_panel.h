#pragma once

#include <cstdint>

#include "ui/form1.h"

namespace furnace {

inline constexpr std::string_view kPunchingSuccess = "【系统】打孔成功";
inline constexpr std::string_view kPunchingFailure = "【系统】打孔失败";

// The button 打孔: one attempt with the figures the panel shows.
void dkj_Click(Form1& f);
// A frame of the punching flash; the button comes back after the last.
void gx1_Timer(Form1& f);
// The figures of the next hole of the current piece.
void dkqita(Form1& f);
// The punch button's state for the current piece: covered when it is full.
void dkjqx(Form1& f);
// The + and − of the boost slot.
void jia_Click(Form1& f);
void jian_Click(Form1& f);

// The success rate of hole n of piece x with b boost items, shown on the
// panel; beyond the hole limit nothing changes.
void dkcgl(Form1& f, int x, int n, std::int64_t b);

// The number a figure label shows (0 when it shows none).
std::int64_t figure(const Window& w, std::string_view label);
// The material tier whose picture is showing, 0 when none is.
int visibleTier(const Window& w);

}  // namespace furnace
