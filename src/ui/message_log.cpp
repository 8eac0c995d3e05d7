#include "ui/message_log.h"

#include <string>

namespace furnace {

void addMessage(Window& w, int& xxts, std::string_view message) {
    if (xxts == kLogCapacity) emptyLog(w, xxts);
    ++xxts;
    // No separator: each message fills one line of the log exactly, so the
    // label's wrapping starts the next one on a new line.
    w.setCaption("Label1", w.caption("Label1") + std::string(message));
}

void emptyLog(Window& w, int& xxts) {
    xxts = 0;
    w.setCaption("Label1", "");
}

}  // namespace furnace
