/*
 * Animates a flash through a caller-owned frame counter and a named timer: starting hides every
 * frame, each tick swaps in the next frame, and skipping or ending stops the timer.
 */
#include "panels/flash.h"

namespace furnace {

void startFlash(Window& w, int& frame, std::string_view timer) {
    frame = 1;
    w.setTimer(timer, true);
    for (int i = 0; i < kFlashFrames; ++i) w.hide("tx", i);
}

int stepFlash(Window& w, int& frame) {
    w.hide("tx", frame - 1);
    w.show("tx", frame);
    return frame++;
}

void skipFlash(Window& w, int& frame, std::string_view timer) {
    frame = kFlashFrames;
    for (int i = 0; i < kFlashFrames; ++i) w.hide("tx", i);
    w.setTimer(timer, false);
}

void endFlash(Window& w, std::string_view timer) {
    w.hide("tx", kFlashLastFrame);
    w.setTimer(timer, false);
}

}  // namespace furnace
