#pragma once

#include <cstdint>

#include "advisor/input.h"
#include "ui/form1.h"

namespace furnace::advisor {

// What the advisor reads of a window and its game, as plain values.
AdvisorInput inputOf(const Form1& f);

// The button 按建议放置: presses the punching panel's own + or − until the
// boost count is `count`, each press through the click rule, so that the
// panel's rules stay the only ones that change the count. Where − is off
// while + is not (after a punch), one + turns it on first. Stops early when
// a press does not reach its button (the panel is covered or closed).
void placeSuggested(Form1& f, std::int64_t count);

}  // namespace furnace::advisor
