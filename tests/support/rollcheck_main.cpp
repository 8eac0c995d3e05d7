// Roll quality, as game RNGs are certified: uniformity and independence of
// the clock-reseeded source (also in bursts at one clock reading), and the
// observed frequencies of every kind of attempt against their exact odds.
//   rollcheck [--draws N] [--attempts N] [--alpha A]
// Every check passes when its p-value is at least A (default 0.01 for the
// uniformity tests; the frequencies use intervals of 1 - A / 10).
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/processing.h"
#include "model/punching.h"
#include "model/roll.h"
#include "support/roll_stats.h"

namespace {

using namespace furnace;

// The clock reading that frozen draws see. main moves it once per burst.
std::uint64_t g_frozen = 0;
std::uint64_t frozenClock() { return g_frozen; }

struct Tally {
    int checks = 0, failed = 0;
    void check(bool ok) {
        ++checks;
        failed += ok ? 0 : 1;
    }
};

// Uses 100 bins and 8 lags, adding ten checks to the tally per call. Each check passes when its p
// is at least alpha.
void reportUniformity(const char* title, const std::vector<float>& draws, double alpha, Tally& tally) {
    const auto r = testUniformity(draws, 100, 8);
    std::printf("%s: %zu draws\n", title, draws.size());
    std::printf("  %-26s %12.3f  p = %.4f  %s\n", "chi-square, 100 bins", r.chiSquare, r.chiSquareP,
                r.chiSquareP >= alpha ? "pass" : "FAIL");
    tally.check(r.chiSquareP >= alpha);
    std::printf("  %-26s z = %8.3f  p = %.4f  %s\n", "runs above/below 1/2", r.runsZ, r.runsP,
                r.runsP >= alpha ? "pass" : "FAIL");
    tally.check(r.runsP >= alpha);
    for (std::size_t lag = 0; lag < r.lagZ.size(); ++lag) {
        std::printf("  serial correlation, lag %zu  z = %8.3f  p = %.4f  %s\n", lag + 1, r.lagZ[lag],
                    r.lagP[lag], r.lagP[lag] >= alpha ? "pass" : "FAIL");
        tally.check(r.lagP[lag] >= alpha);
    }
}

// Observed successes against the exact chance, inside the two-sided
// interval of the given confidence.
bool within(std::int64_t hits, std::int64_t trials, double p, double z) {
    // Normal approximation to the binomial. The 1e-9 slack lets an exact case pass when sd is 0:
    // with p = 1, hits must equal trials.
    const double mean = static_cast<double>(trials) * p;
    const double sd = std::sqrt(static_cast<double>(trials) * p * (1 - p));
    return std::abs(static_cast<double>(hits) - mean) <= z * sd + 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    long long draws = 10'000'000, attempts = 10'000'000;
    double alpha = 0.01;
    CLI::App app{
        "Uniformity and independence of the clock source, and attempt frequencies against their odds.",
        "rollcheck"};
    constexpr long long kMost = std::numeric_limits<long long>::max();
    // Fewer draws than this leave the 100 bins of the chi-square test nearly empty.
    app.add_option("--draws", draws, "Draws of the clock source, for each uniformity check")
        ->check(CLI::Range(1000LL, kMost))
        ->capture_default_str();
    app.add_option("--attempts", attempts, "Attempts of the game's rules, shared by all cases")
        ->check(CLI::Range(0LL, kMost))
        ->capture_default_str();
    app.add_option("--alpha", alpha, "Smallest p-value that passes (the frequencies use 1 - A / 10)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // Text that is not a number reads as 0 and so is refused.
                const double a = std::strtod(text.c_str(), nullptr);
                return a > 0 && a <= 1 ? std::string() : "Value " + text + " not above 0 and at most 1";
            },
            "in (0, 1]"))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    Tally tally;

    ClockSource clock;
    std::vector<float> backToBack(static_cast<std::size_t>(draws));
    for (auto& u : backToBack) u = clock.draw();
    reportUniformity("clock source, back to back", backToBack, alpha, tally);

    // Bursts of 100 draws at one frozen clock reading each.
    ClockSource frozen(frozenClock);
    std::vector<float> bursts(static_cast<std::size_t>(draws));
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        // Bursts get readings 0, 1000, 2000 and so on: each group of 100 draws shares one reading.
        if (i % 100 == 0) g_frozen = static_cast<std::uint64_t>(i / 100) * 1000;
        bursts[i] = frozen.draw();
    }
    reportUniformity("clock source, bursts of 100 at one clock reading", bursts, alpha, tally);

    // Attempts of the game's rules on the clock source.
    const double freqAlpha = alpha / 10;
    const double z = normalQuantileTwoSided(freqAlpha);
    int pairs = 0, outside = 0;
    std::vector<std::pair<int, int>> processing;
    for (int L = 0; L <= kProcessingCap; ++L) {
        for (const int c : {-11, -8, -5, 0, 5, 8, 11}) {
            const int t = jgcgl(L) + c;
            // Keeps only corrected thresholds from 1 to 99. A correction that pushes a rate to 0
            // or below, or to 100 or above, is skipped.
            if (t > 0 && t < 100) processing.emplace_back(L, c);
        }
    }
    struct PunchCase {
        int piece, holes;
        std::int64_t boosts;
    };
    std::vector<PunchCase> punching;
    for (const int piece : {1, 2, 4}) {
        // h counts the holes already open, so each case attempts hole h + 1.
        for (int h = 0; h < holeLimit(piece); ++h) {
            for (const std::int64_t b : {0, 1, 3, 10}) punching.push_back({piece, h, b});
        }
    }
    // Half the attempts go to processing and half to punching, split evenly among the cases by
    // integer division. Fewer attempts than cases give 0 each, and within then passes with 0 hits.
    const std::int64_t perProcessing = attempts / 2 / static_cast<std::int64_t>(processing.size());
    const std::int64_t perPunching = attempts / 2 / static_cast<std::int64_t>(punching.size());

    std::printf("processing: %zu (level, correction) pairs, %lld attempts each, %.3g%% intervals\n",
                processing.size(), static_cast<long long>(perProcessing), 100 * (1 - freqAlpha));
    for (const auto& [L, c] : processing) {
        SimState s;
        s.dqzb = 11;
        std::int64_t hits = 0;
        for (std::int64_t i = 0; i < perProcessing; ++i) {
            // Restored before every attempt, so each attempt starts from the same state whatever
            // the last one changed.
            s.jgdj(11) = L;
            s.jgyc(11) = 0;
            s.jgxz = c;
            hits += processAttempt(s, clock).success ? 1 : 0;
        }
        // The exact chance, taken with the same comparison the game makes, over the 2^24 draws.
        const double p = chanceRollAtMost(jgcgl(L) + c);
        const bool ok = within(hits, perProcessing, p, z);
        ++pairs;
        outside += ok ? 0 : 1;
        if (!ok)
            std::printf("  level %2d correction %+3d: %.5f observed, %.5f expected  OUTSIDE\n", L, c,
                        static_cast<double>(hits) / static_cast<double>(perProcessing), p);
    }

    std::printf("punching: %zu (piece, hole, boosts) cases, %lld attempts each\n", punching.size(),
                static_cast<long long>(perPunching));
    // Indexed by holes already open. Counts only failures that failureIsSafe does not cover.
    std::vector<std::int64_t> failures(8), destroyed(8);
    for (const auto& pc : punching) {
        SimState s;
        s.dqzb = pc.piece;
        s.kongshu(pc.piece) = pc.holes;
        // Sets s.cgl for hole holes + 1. The rate is copied here and restored before each attempt.
        recomputeCgl(s, pc.piece, pc.holes + 1, pc.boosts);
        const double rate = s.cgl;
        const PunchInputs in = *nextHoleInputs(s, pc.piece, pc.boosts);
        std::int64_t hits = 0;
        for (std::int64_t i = 0; i < perPunching; ++i) {
            s.kongshu(pc.piece) = pc.holes;
            s.dkyc(pc.piece) = 0;
            s.cgl = rate;
            const auto r = punchAttempt(s, clock, in);
            hits += r.outcome == PunchOutcome::Success ? 1 : 0;
            if (r.outcome != PunchOutcome::Success && !failureIsSafe(pc.boosts, rate)) {
                ++failures[static_cast<std::size_t>(pc.holes)];
                destroyed[static_cast<std::size_t>(pc.holes)] += r.outcome == PunchOutcome::Destroyed ? 1 : 0;
            }
        }
        const double p = chanceDrawBelow(rate);
        const bool ok = within(hits, perPunching, p, z);
        ++pairs;
        outside += ok ? 0 : 1;
        if (!ok)
            std::printf("  piece %d hole %d boosts %lld: %.5f observed, %.5f expected  OUTSIDE\n", pc.piece,
                        pc.holes + 1, static_cast<long long>(pc.boosts),
                        static_cast<double>(hits) / static_cast<double>(perPunching), p);
    }
    std::printf("destruction after an unprotected failure, by holes already opened:\n");
    // A hole count with no unprotected failures has nothing to test, so it is skipped.
    for (int h = 0; h <= 6; ++h) {
        const auto i = static_cast<std::size_t>(h);
        if (failures[i] == 0) continue;
        // Destruction compares the percent roll strictly below the threshold, hence
        // chanceRollBelow.
        const double p = chanceRollBelow(static_cast<float>(destructionThreshold(h)));
        const bool ok = within(destroyed[i], failures[i], p, z);
        ++pairs;
        outside += ok ? 0 : 1;
        std::printf("  %d holes: %lld of %lld failures, %.5f observed, %.5f expected  %s\n", h,
                    static_cast<long long>(destroyed[i]), static_cast<long long>(failures[i]),
                    static_cast<double>(destroyed[i]) / static_cast<double>(failures[i]), p,
                    ok ? "pass" : "OUTSIDE");
    }
    std::printf("frequencies: %d of %d outside their intervals (%.2f expected by chance)\n", outside, pairs,
                pairs * freqAlpha);
    // All frequency cases together count as one check, which fails if even one case falls outside.
    tally.check(outside == 0);

    std::printf("%d passed, %d failed\n", tally.checks - tally.failed, tally.failed);
    // The exit code is 1 when any uniformity or frequency check failed.
    return tally.failed == 0 ? 0 : 1;
}
