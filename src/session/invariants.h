#pragma once

#include <optional>
#include <string>

#include "ui/form1.h"

namespace furnace {

// Every invariant of a window and its game; the first broken one, if any.
// The monkey and the fuzzer check it after every event, and a saved session
// that breaks one is not restored.
std::optional<std::string> brokenInvariant(const Form1& f);

}  // namespace furnace
