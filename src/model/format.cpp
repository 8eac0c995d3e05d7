#include "model/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace furnace {

std::string formatPercentNumber(double cgl) {
    char buf[64];
    // %.15g already drops trailing zeros and the point of a whole number.
    std::snprintf(buf, sizeof buf, "%.15g", cgl * 100.0);
    return buf;
}

std::string formatWhole(double value) {
    char buf[400];
    // A total is never negative; -0 would print its sign.
    std::snprintf(buf, sizeof buf, "%.0f", value == 0.0 ? 0.0 : value);
    return buf;
}

std::string formatGrouped(double value) {
    const std::string digits = formatWhole(std::fabs(std::round(value)));
    std::string out = std::round(value) < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string formatChineseGold(double gold) {
    const double coins = std::round(gold);
    const char* sign = coins < 0 ? "-" : "";
    const double size = std::fabs(coins);
    char buf[400];
    if (size < 1e4) {
        std::snprintf(buf, sizeof buf, "%s%.0f 金币", sign, size);
        return buf;
    }
    // The unit is chosen on the figure as it will be written: 9 999.96 万
    // rounds to 10 000 万 and is therefore 1.0 亿.
    struct Unit {
        double scale;
        const char* name;
    };
    constexpr Unit kUnits[] = {{1e4, "万"}, {1e8, "亿"}};
    for (std::size_t u = 0; u < std::size(kUnits); ++u) {
        const double x = size / kUnits[u].scale;
        const bool last = u + 1 == std::size(kUnits);
        int decimals = 1;
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
        if (std::strtod(buf, nullptr) >= 1000) {
            decimals = 0;
            std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
        }
        if (!last && std::strtod(buf, nullptr) >= 1e4) continue;
        std::snprintf(buf, sizeof buf, "%s%.*f %s金币", sign, decimals, x, kUnits[u].name);
        return buf;
    }
    return buf;
}

}  // namespace furnace
