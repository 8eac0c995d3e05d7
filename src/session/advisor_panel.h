#pragma once

#include "advisor/content.h"
#include "session/draw.h"

namespace furnace {

// The advisor's panel, laid out once for every front end.
struct AdvisorPanel {
    DrawList ops;
    double contentHeight = 0;  // what the content needs, unscrolled, margins included
};

// The panel's fixed width, in logical pixels.
inline constexpr double kAdvisorWidth = 330;

// The panel for `content` at `height`, its content moved up by `scroll`: a
// dark face with a warm rim, the speed of auto runs at the top, then the rows
// by their style.
AdvisorPanel layoutAdvisor(const advisor::AdvisorContent& content, AutoSpeed speed, double height,
                           double scroll, TextMeasure& measure);

}  // namespace furnace
