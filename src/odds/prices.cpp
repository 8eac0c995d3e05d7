#include "odds/prices.h"

#include <cstdlib>

#include "model/processing.h"
#include "model/statistics.h"

namespace furnace::odds {

bool isPlayerPrice(std::int64_t price) { return price >= 1 && price <= kMostPrice; }

bool arePlayerPrices(const Prices& p) {
    for (int t = 1; t <= kTierCount; ++t) {
        if (!isPlayerPrice(p.tier[static_cast<std::size_t>(t)])) return false;
    }
    return isPlayerPrice(p.stone) && isPlayerPrice(p.boost);
}

std::int64_t punchAttemptGold(Family f, int hole, std::int64_t boosts, const Prices& p) {
    const auto row = holeRow(f, hole);
    if (!row || boosts < 0) std::abort();
    return row->gold + kUnitsPerPunch * p.tier[static_cast<std::size_t>(row->tier)] + boosts * p.boost;
}

std::int64_t processAttemptGold(int level, const Prices& p) {
    return jgGold(level) + static_cast<std::int64_t>(jgStones(level)) * p.stone;
}

double estimateAt(const Prices& p, const std::array<double, kTierCount + 1>& material, double gold,
                  double stones, double boosts) {
    double w = 0;
    for (int t = 1; t <= kTierCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        w += static_cast<double>(p.tier[i]) / 100.0 * material[i];
    }
    return estimatedCost(w, gold, static_cast<double>(p.stone) / 200.0 * stones,
                         static_cast<double>(p.boost) / 1000.0 * boosts);
}

}  // namespace furnace::odds
