/*
 * Produces the chance that every rule reads: rollPercent scales one draw to a percent, Xoshiro256
 * seeded through SplitMix64 supplies bits that toUnitFloat turns into a float in [0, 1), and
 * ClockSource builds a fresh generator for each draw from a clock reading and a counter.
 * drawForPercent inverts rollPercent, so ScriptedSource can queue draws that give exact rolls.
 * ScriptedSource hands its queue out in order and aborts once it is empty.
 */
#include "model/roll.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace furnace {

float rollPercent(RandomSource& rng) {
    const float u = rng.draw();
    // drawForPercent tests candidates with this same double product rounded to float, so the two
    // expressions must change together.
    return static_cast<float>(static_cast<double>(u) * 100.0);
}

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

namespace {
// Callers pass only k of 7, 45 and 32; a k of 0 would shift right by 64.
constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Xoshiro256::Xoshiro256(std::uint64_t seed) {
    for (auto& word : s_) word = splitmix64(seed);
}

std::uint64_t Xoshiro256::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float toUnitFloat(std::uint64_t bits) { return static_cast<float>(bits >> 40) * 0x1.0p-24F; }

namespace {
std::uint64_t highResolutionNow() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

ClockSource::ClockSource() : clock_(highResolutionNow) {}

float ClockSource::draw() {
    // Both halves go through SplitMix64 before they meet, so neighbouring
    // clock readings and neighbouring counters give unrelated seeds.
    std::uint64_t clockState = clock_();
    std::uint64_t counterState = ++counter_;
    const std::uint64_t seed = splitmix64(clockState) ^ rotl(splitmix64(counterState), 32);
    // Only the first output of each generator is used, so counter_ is the only state one draw
    // leaves for the next.
    Xoshiro256 gen(seed);
    return toUnitFloat(gen.next());
}

float drawForPercent(float p) {
    // Written as a negated test so that NaN is rejected as well.
    if (!(p >= 0.0F && p < 100.0F)) std::abort();
    // Division and the roll's multiplication round separately, and a draw's
    // step is wider than a roll's, so search the draws around p / 100.
    float u = p / 100.0F;
    // Starts eight floats below the quotient, so the 17 candidates cover eight on either side of
    // it.
    for (int i = 0; i < 8; ++i) u = std::nextafter(u, 0.0F);
    for (int i = 0; i < 17; ++i, u = std::nextafter(u, 1.0F)) {
        if (static_cast<float>(static_cast<double>(u) * 100.0) == p) return u;
    }
    std::fprintf(stderr, "no draw gives the roll %.9g\n", static_cast<double>(p));
    std::abort();
}

void ScriptedSource::pushPercent(float p) { push(drawForPercent(p)); }

float ScriptedSource::draw() {
    if (draws_.empty()) {
        // taken_ + 1 is the one-based number of the draw that found the script empty.
        std::fprintf(stderr, "scripted source: draw %zu was not scripted\n", taken_ + 1);
        std::abort();
    }
    const float u = draws_.front();
    draws_.pop_front();
    ++taken_;
    return u;
}

}  // namespace furnace
