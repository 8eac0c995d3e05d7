/*
 * Holds the player's market prices and what is done with them. They are read and written one by
 * one by index, or as one keyed text. A price can be stepped up or down, one punching or
 * processing attempt can be priced, and consumption counters can be turned into the summary's
 * estimate. Indices and text keys share one order: stone, boost, then tiers 1 upwards.
 */
#include "odds/prices.h"

#include <algorithm>
#include <charconv>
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

std::int64_t priceAt(const Prices& p, int index) {
    if (index == 0) return p.stone;
    if (index == 1) return p.boost;
    // Index 2 maps to tier 1, so the tier entry is index - 1. Negative indices and any at or past
    // kPriceCount abort.
    if (index < 2 || index >= kPriceCount) std::abort();
    return p.tier[static_cast<std::size_t>(index - 1)];
}

void setPriceAt(Prices& p, int index, std::int64_t price) {
    if (index == 0) {
        p.stone = price;
    } else if (index == 1) {
        p.boost = price;
    } else if (index >= 2 && index < kPriceCount) {
        p.tier[static_cast<std::size_t>(index - 1)] = price;
    } else {
        std::abort();
    }
}

std::int64_t steppedPrice(std::int64_t price, bool up) {
    // Two-figure heads of a decade; below 10 every whole coin.
    static constexpr std::array<std::int64_t, 21> kHeads = {10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 25,
                                                            28, 30, 35, 40, 45, 50, 60, 70, 80, 90};
    // next takes the smallest power of ten, scale, with v below 100 * scale, and returns the first
    // head times scale that lies above v, or 100 * scale past the last head. So 95 gives 100, 100
    // gives 110 and 23 gives 25.
    const auto next = [&](std::int64_t v) {
        if (v < 10) return v + 1;
        std::int64_t scale = 1;
        while (v >= 100 * scale) scale *= 10;
        for (const std::int64_t h : kHeads) {
            if (h * scale > v) return h * scale;
        }
        return 100 * scale;
    };
    // A negative price steps up from 0, so it reaches 1.
    if (up) return std::min(kMostPrice, next(std::max<std::int64_t>(price, 0)));
    // The largest step below: walk up from a decade under the price.
    if (price <= 10) return std::max<std::int64_t>(1, price - 1);
    // v becomes the largest power of ten whose tenfold is still below the price, and the walk
    // keeps the last step under the price. For 25, v is 10 and the walk 10, 11, …, 20, 22 ends at
    // 22; for 100 it ends at 90.
    std::int64_t v = 1;
    while (v * 10 < price) v *= 10;
    std::int64_t below = v;
    for (std::int64_t at = v; at < price; at = next(at)) below = at;
    return std::max<std::int64_t>(1, below);
}

std::string pricesText(const Prices& p) {
    std::string out = "stone=" + std::to_string(p.stone) + ",boost=" + std::to_string(p.boost);
    for (int t = 1; t <= kTierCount; ++t)
        out += ",tier" + std::to_string(t) + "=" + std::to_string(p.tier[static_cast<std::size_t>(t)]);
    return out;
}

std::optional<Prices> pricesFromText(std::string_view text) {
    Prices p;
    // Keys must come in index order, so tier t is read at index t + 1. A comma must follow every
    // value but the last, and nothing may follow that.
    for (int index = 0; index < kPriceCount; ++index) {
        const std::string key = index == 0   ? "stone="
                                : index == 1 ? "boost="
                                             : "tier" + std::to_string(index - 1) + "=";
        if (text.substr(0, key.size()) != key) return std::nullopt;
        text.remove_prefix(key.size());
        std::int64_t v = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars accepts a sign, but the player-price check turns away zero and negatives; an
        // empty number fails as an error.
        if (error != std::errc() || !isPlayerPrice(v)) return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (index + 1 < kPriceCount) {
            if (text.empty() || text.front() != ',') return std::nullopt;
            text.remove_prefix(1);
        }
        setPriceAt(p, index, v);
    }
    if (!text.empty()) return std::nullopt;
    return p;
}

std::int64_t punchAttemptGold(Family f, int hole, std::int64_t boosts, const Prices& p) {
    const auto row = holeRow(f, hole);
    if (!row || boosts < 0) std::abort();
    // An attempt costs the row's own gold, plus kUnitsPerPunch material units of the row's tier at
    // that tier's price, plus each boost item at its price.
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
        // At the default tier 1 price of 400, each tier 1 unit weighs 4 in W; gold passes through
        // unscaled.
        w += static_cast<double>(p.tier[i]) / 100.0 * material[i];
    }
    return estimatedCost(w, gold, static_cast<double>(p.stone) / 200.0 * stones,
                         static_cast<double>(p.boost) / 1000.0 * boosts);
}

Consumed consumedBy(const SimState& s) {
    // Material per tier comes from clsl, gold from jbzs, stones from wnzs and boosts from sxzs.
    Consumed c;
    for (int t = 1; t <= kTierCount; ++t)
        c.material[static_cast<std::size_t>(t)] = static_cast<double>(s.clsl(t));
    c.gold = s.jbzs;
    c.stones = s.wnzs;
    c.boosts = static_cast<double>(s.sxzs);
    return c;
}

double estimateAt(const Prices& p, const Consumed& c) {
    return estimateAt(p, c.material, c.gold, c.stones, c.boosts);
}

}  // namespace furnace::odds
