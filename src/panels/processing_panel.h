#pragma once

#include "ui/form1.h"

namespace furnace {

inline constexpr std::string_view kProcessingSuccess = "【系统】加工成功";
inline constexpr std::string_view kProcessingFailure = "【系统】加工失败";

enum class Flash { Show, Skip };

// The button 加工: one attempt with its flash, message, tooltip and figures.
void jgj_Click(Form1& f);
// The same attempt; a skipped flash leaves the window as the flash's end
// would, for auto runs too fast to show one between two attempts.
void processOnce(Form1& f, Flash flash);
// A frame of the processing flash; the button comes back with frame 6.
void gx2_Timer(Form1& f);
// The figures of the next attempt on the current piece.
void jgqita(Form1& f);

}  // namespace furnace
