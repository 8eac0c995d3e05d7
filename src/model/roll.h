#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace furnace {

// The one place every rule draws chance from. A draw is uniform in [0, 1)
// in single precision.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float draw() = 0;
};

// A roll in percent: the draw times 100, rounded to single precision, so it
// lies in [0, 100).
float rollPercent(RandomSource& rng);

// xoshiro256** (Blackman and Vigna), seeded through SplitMix64 as its authors
// recommend.
class Xoshiro256 {
public:
    explicit Xoshiro256(std::uint64_t seed);
    std::uint64_t next();

private:
    std::uint64_t s_[4]{};
};

std::uint64_t splitmix64(std::uint64_t& state);

// The top 24 bits of a 64-bit output as a float in [0, 1): every value is
// exact, and each of the 2^24 values is equally likely.
float toUnitFloat(std::uint64_t bits);

// The game's source: reseeded from the high-resolution clock before every
// draw. A per-draw counter is mixed into the seed, so two draws that read the
// same clock value still differ.
class ClockSource final : public RandomSource {
public:
    using Clock = std::uint64_t (*)();
    ClockSource();
    // Reads another clock instead; tests freeze it to take bursts of draws
    // at one reading.
    explicit ClockSource(Clock clock) : clock_(clock) {}
    float draw() override;

private:
    Clock clock_;
    std::uint64_t counter_ = 0;
};

// A reproducible source for statistics and Monte Carlo runs.
class SeededSource final : public RandomSource {
public:
    explicit SeededSource(std::uint64_t seed) : gen_(seed) {}
    float draw() override { return toUnitFloat(gen_.next()); }

private:
    Xoshiro256 gen_;
};

// Tests script the draws. Running out of script is a fault of the test and
// stops it loudly.
class ScriptedSource final : public RandomSource {
public:
    ScriptedSource() = default;
    ScriptedSource(std::initializer_list<float> draws) : draws_(draws) {}

    void push(float u) { draws_.push_back(u); }
    // Queues the draw whose percent roll is exactly p (0 <= p < 100).
    void pushPercent(float p);
    float draw() override;
    std::size_t left() const { return draws_.size(); }
    std::size_t taken() const { return taken_; }

private:
    std::deque<float> draws_;
    std::size_t taken_ = 0;
};

// The draw u whose percent roll is p exactly, for scripting.
float drawForPercent(float p);

}  // namespace furnace
