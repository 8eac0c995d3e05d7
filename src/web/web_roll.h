#pragma once

#include <cstdint>
#include <vector>

#include "model/roll.h"

namespace furnace {

// The rolls of the browser build. A page's clock starts near zero at every
// load, so the clock source alone would deal the same rolls after a reload:
// one value of std::random_device (the browser's crypto source), taken once,
// is mixed into every clock reading. Tests switch to scripted draws.
class WebRoll final : public RandomSource {
public:
    WebRoll();
    float draw() override;

    // From the first scripted draw on, every draw is scripted.
    void script(float u);
    // The draws made so far (the first few hundred), for the page's tests.
    const std::vector<float>& drawn() const { return drawn_; }

private:
    ClockSource clock_;
    ScriptedSource scripted_;
    bool scriptedMode_ = false;
    std::vector<float> drawn_;
};

}  // namespace furnace
