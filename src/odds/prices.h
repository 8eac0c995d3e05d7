#pragma once

// What the player pays on their market for what the furnaces consume.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "model/state.h"

namespace furnace::odds {

// Gold per unit, in whole coins; gold itself counts one per coin. The
// defaults are the prices the consumption summary's estimate implies
// (W / 10 + gold / 1000 + stones / 5 + S in thousands of gold).
struct Prices {
    std::int64_t stone = 200;     // one 万年玄石
    std::int64_t boost = 14'000;  // one boost item (三级幻想之星)
    // One material unit of each punching tier, entry t for tier t (0 unused).
    std::array<std::int64_t, kTierCount + 1> tier = {0, 400, 1'400, 2'400, 2'400, 3'600, 1'000, 4'000};
    friend bool operator==(const Prices&, const Prices&) = default;
};

// A price a player can set: a whole number of coins from 1 to 1 亿. Zero is
// allowed in the computations below (a what-if with one good free), but
// would let a plan take boost items without limit, so players cannot set it.
inline constexpr std::int64_t kMostPrice = 100'000'000;
bool isPlayerPrice(std::int64_t price);
bool arePlayerPrices(const Prices& p);

// The prices one by one, as a price view lists them: 0 the 万年玄石, 1 the
// boost item, 2 to 8 a material unit of tiers 1 to 7.
inline constexpr int kPriceCount = 2 + kTierCount;
std::int64_t priceAt(const Prices& p, int index);
void setPriceAt(Prices& p, int index, std::int64_t price);

// The next price a stepper shows above or below `price`: whole coins to 10,
// then two figures, finely from 10 to 20 and coarser above (…, 14, 15, 16,
// 18, 20, 22, 25, …, 90, 100, 110, …). Kept within 1 and kMostPrice.
std::int64_t steppedPrice(std::int64_t price, bool up);

// Prices as they are kept, "stone=200,boost=14000,tier1=400,…", and back;
// nothing for text that is not exactly that with player prices.
std::string pricesText(const Prices& p);
std::optional<Prices> pricesFromText(std::string_view text);

// The gold one attempt costs at these prices, exactly.
std::int64_t punchAttemptGold(Family f, int hole, std::int64_t boosts, const Prices& p);
std::int64_t processAttemptGold(int level, const Prices& p);

// The consumption summary's estimate of what was consumed, at these prices
// and in its unit (thousands of gold). At the default prices it is the
// summary's own figure to the last bit: the prices become the summary's
// weights (a tier's price over 100 is its weight in W, the boost item's over
// 1000 its S, the stone's over 200 counts the stones) and are summed in the
// summary's order.
double estimateAt(const Prices& p, const std::array<double, kTierCount + 1>& material, double gold,
                  double stones, double boosts);

// What a game has consumed, as the consumption summary counts it.
struct Consumed {
    std::array<double, kTierCount + 1> material{};  // units of each tier, entry t for tier t
    double gold = 0;
    double stones = 0;
    double boosts = 0;
    friend bool operator==(const Consumed&, const Consumed&) = default;
};
Consumed consumedBy(const SimState& s);
double estimateAt(const Prices& p, const Consumed& c);

}  // namespace furnace::odds
