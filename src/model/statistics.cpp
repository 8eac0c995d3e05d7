/*
 * Turns a state's consumption counters into the summary panel's text. The material counters are
 * weighted by tier into W and the boost items into S, and estimatedCost combines these with gold
 * and stones. summaryText writes one padded label per line, one per tier included, and ends with
 * the estimate rounded halves to even.
 */
#include "model/statistics.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "model/catalogue.h"
#include "model/format.h"

namespace furnace {
namespace {

// Index 0 is never read, so tier t indexes the array directly.
constexpr std::array<std::int64_t, kTierCount + 1> kTierWeight = {0, 4, 14, 24, 24, 36, 10, 40};
constexpr std::size_t kLabelColumns = 20;

// Every value starts at column 21: a label is padded with spaces to 20
// columns, where a full-width glyph takes two.
std::string padded(std::string_view label) {
    std::size_t columns = 0;
    for (const char c : label) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            columns += 1;
        } else if ((byte & 0xC0) != 0x80) {
            columns += 2;  // the lead byte of a multi-byte glyph
        }
    }
    std::string text(label);
    // A label of 20 or more columns gets no padding, and its value follows it directly.
    if (columns < kLabelColumns) text.append(kLabelColumns - columns, ' ');
    return text;
}

}  // namespace

std::int64_t tierWeight(int tier) {
    // Any tier outside 1..kTierCount aborts rather than reading past the table.
    if (tier < 1 || tier > kTierCount) std::abort();
    return kTierWeight[static_cast<std::size_t>(tier)];
}

std::int64_t materialWeight(const SimState& s) {
    std::int64_t w = 0;
    for (int t = 1; t <= kTierCount; ++t) w += tierWeight(t) * s.clsl(t);
    return w;
}

std::int64_t boostWeight(const SimState& s) { return kBoostWeight * s.sxzs; }

double estimatedCost(double w, double gold, double stones, double s) {
    return w / 10.0 + ((gold / 1000.0 + stones / 5.0) + s);
}

double estimatedCost(const SimState& s) {
    return estimatedCost(static_cast<double>(materialWeight(s)), s.jbzs, s.wnzs,
                         static_cast<double>(boostWeight(s)));
}

std::int64_t roundHalfEven(double e) {
    // The caller's rounding mode is saved and put back, so only this nearbyint runs to nearest,
    // where halves go to even: 2.5 gives 2 and 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(e);
    std::fesetround(mode);
    return static_cast<std::int64_t>(r);
}

std::string summaryText(const SimState& s) {
    const double e = estimatedCost(s);
    std::string text = "消耗统计：(单击此窗口继续)";
    const auto line = [&text](std::string_view label, const std::string& value) {
        text += "\r\n";
        text += padded(label);
        text += value;
    };
    // Gold is shown in whole thousands, floored: 2999 spent shows as 2.
    line("金币（手工费）", formatWhole(std::floor(s.jbzs / 1000.0)));
    line("万年玄石", formatWhole(s.wnzs));
    line("三级幻想之星", std::to_string(s.sxzs));
    for (int t = 1; t <= kTierCount; ++t) line(tierMaterials(t), std::to_string(s.clsl(t)));
    line("总花费金币大约为", std::to_string(roundHalfEven(e)));
    return text;
}

}  // namespace furnace
