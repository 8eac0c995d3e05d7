#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "odds/distribution.h"
#include "odds/process_chain.h"

namespace furnace::odds {

// The stepping of a distribution stops a little inside the promise of
// kTailTolerance, so that rounding in the sums cannot push the missing mass
// past it.
inline constexpr double kCutOff = kTailTolerance / 10;

// Whether `entries` entries holding `reached` of the mass are all that a
// caller asking for a head wants.
bool headDone(const Extent& extent, double reached, std::size_t entries);

// The distribution of a per-attempt cost summed over the chain's way to its
// target: entry g is the chance of reaching the target having spent g.
// cost[i] is the cost of an attempt from state i, in whole units.
std::vector<double> spendPmf(const ProcessChain& chain, const std::vector<std::size_t>& cost,
                             const Extent& extent);

// The same entries stepped by the caller, a chunk of amounts at a time, so
// that a long distribution can be worked out in short slices; the caller
// keeps of each chunk what it needs (millions of entries are megabytes of
// fresh memory, dearer than the stepping).
class SpendStepper {
public:
    SpendStepper(const ProcessChain& chain, const std::vector<std::size_t>& cost);
    ~SpendStepper();
    SpendStepper(SpendStepper&&) noexcept;
    SpendStepper& operator=(SpendStepper&&) noexcept;

    // Settles part of the next chunk of entries, a short step's worth;
    // false once less than kCutOff of the mass is still on its way (the step
    // that gets there still settles its entries; those after it do nothing).
    bool step();
    // The entries the step settled, after those of the steps before: a
    // whole chunk when it finished one, else none (the last ones may be 0);
    // and the sum of all entries so far.
    std::span<const double> latest() const;
    double reached() const;
    // What is still on its way past the entries.
    double ahead() const { return ahead_; }

private:
    struct Steps;
    std::unique_ptr<Steps> steps_;
    double ahead_ = 1.0;
};

}  // namespace furnace::odds
