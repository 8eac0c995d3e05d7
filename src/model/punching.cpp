#include "model/punching.h"

#include <algorithm>

#include "model/hidden.h"

namespace furnace {
namespace {

// Past this many boost items every hole's rate rounds to 1.000 and is stored
// as 0.9999, so larger counts change nothing; capping keeps the exact
// arithmetic below within 64 bits.
constexpr std::int64_t kBoostSaturation = 1'000'000'000;

}  // namespace

std::optional<double> punchRate(Family f, int hole, std::int64_t b) {
    const auto row = holeRow(f, hole);
    if (!row) return std::nullopt;
    const std::int64_t boosts = std::clamp<std::int64_t>(b, 0, kBoostSaturation);
    // In thousandths the rate is 1000 * (den - num) / den with K = num / 10
    // and b + D = den / 10. Rounding that fraction half up in integers gives
    // the exact three-place value, free of binary representation error.
    const std::int64_t den = 10 * (boosts + row->d);
    const std::int64_t num = row->kTenths;
    const std::int64_t p = 1000 * (den - num);
    const std::int64_t thousandths = (2 * p + den) / (2 * den);
    double rate = static_cast<double>(thousandths) / 1000.0;
    if (b > 0) rate -= 0.0001;
    return rate;
}

bool recomputeCgl(SimState& s, int x, int n, std::int64_t b) {
    const auto rate = punchRate(family(x), n, b);
    if (!rate) return false;
    s.cgl = *rate;
    return true;
}

bool failureIsSafe(std::int64_t b, double cgl) { return b > 0 && cgl >= 0.8; }

int destructionThreshold(int h) { return 7 * h + 20; }

std::optional<PunchInputs> nextHoleInputs(const SimState& s, int x, std::int64_t boosts) {
    const auto row = holeRow(family(x), s.kongshu(x) + 1);
    if (!row) return std::nullopt;
    return PunchInputs{boosts, row->gold, row->tier};
}

PunchResult punchAttempt(SimState& s, RandomSource& rng, const PunchInputs& in) {
    const int x = s.dqzb;
    const int h = s.kongshu(x);

    s.jbzs += in.gold;
    s.sxzs += in.boosts;
    s.clsl(in.tier) += kUnitsPerPunch;

    const float r = rng.draw();
    if (static_cast<float>(s.cgl) > r) {
        s.kongshu(x) = h + 1;
        dkchuyin(s, rng);
        recomputeCgl(s, x, h + 2, in.boosts);
        return {PunchOutcome::Success, h, h + 1};
    }
    if (failureIsSafe(in.boosts, s.cgl)) return {PunchOutcome::Failure, h, h};
    const float r2 = rollPercent(rng);
    if (r2 < static_cast<float>(destructionThreshold(h))) return {PunchOutcome::Destroyed, h, h};
    return {PunchOutcome::Failure, h, h};
}

}  // namespace furnace
