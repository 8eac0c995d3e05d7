/*
 * Deals the browser build's rolls: each draw comes from a clock reading offset by one shared value
 * seeded from std::random_device, or, once script() has been called, from queued scripted values;
 * the first draws are recorded for tests.
 */
#include "web/web_roll.h"

#include <chrono>
#include <random>

namespace furnace {
namespace {

// Zero means not yet seeded; the first WebRoll seeds it and later instances reuse it.
std::uint64_t entropy = 0;

std::uint64_t clockWithEntropy() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) + entropy;
}

constexpr std::size_t kDrawsKept = 512;

}  // namespace

WebRoll::WebRoll() : clock_(clockWithEntropy) {
    if (entropy == 0) {
        // SplitMix64 spreads the 32 bits of the device over the whole word.
        std::uint64_t state = std::random_device{}();
        entropy = splitmix64(state);
    }
}

float WebRoll::draw() {
    const float u = scriptedMode_ ? scripted_.draw() : clock_.draw();
    // Only the first 512 draws are recorded, so the record stays bounded however long the page
    // runs.
    if (drawn_.size() < kDrawsKept) drawn_.push_back(u);
    return u;
}

void WebRoll::script(float u) {
    scriptedMode_ = true;
    scripted_.push(u);
}

}  // namespace furnace
