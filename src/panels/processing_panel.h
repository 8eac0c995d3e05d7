#pragma once

#include "ui/form1.h"

namespace furnace {

inline constexpr std::string_view kProcessingSuccess = "【系统】加工成功";
inline constexpr std::string_view kProcessingFailure = "【系统】加工失败";

// The button 加工: one attempt with its flash, message, tooltip and figures.
void jgj_Click(Form1& f);
// A frame of the processing flash; the button comes back with frame 6.
void gx2_Timer(Form1& f);
// The figures of the next attempt on the current piece.
void jgqita(Form1& f);

}  // namespace furnace
