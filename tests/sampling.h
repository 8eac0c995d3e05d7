#pragma once

// What the odds suites' statistical checks share: fixed seeds, and exact
// figures held to four standard errors of the simulation.
#include <gtest/gtest.h>

#include <cstdint>

#include "odds/monte_carlo.h"

namespace furnace::odds {

// Runs of a whole goal; the sanitizers look for memory faults, not for
// statistics, and take a tenth.
#ifdef FURNACE_SANITIZED
inline constexpr std::int64_t kGoalRuns = 10'000;
#else
inline constexpr std::int64_t kGoalRuns = 100'000;
#endif

inline void expectWithin(const Estimate& e, double exact, const char* what) {
    // The floor covers quantities that never vary, where the error is 0.
    EXPECT_NEAR(e.mean, exact, 4 * e.stderror + 1e-9) << what << ": " << e.mean << " +- " << e.stderror;
}

}  // namespace furnace::odds
