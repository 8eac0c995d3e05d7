#include "odds/percent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace furnace::odds {
namespace {

constexpr int kMostDecimals = 4;

}  // namespace

std::string fixedText(double value, int decimals) {
    // Room for the largest double written out whole.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string percentText(double chance, int decimals) {
    if (chance <= 0) return "0";
    if (chance >= 1) return "100";
    const double x = chance * 100;
    for (int d = std::max(decimals, x < 1 ? 2 : 0); d <= kMostDecimals; ++d) {
        std::string s = fixedText(x, d);
        const double shown = std::strtod(s.c_str(), nullptr);
        if (shown > 0 && shown < 100) return s;
    }
    return x < 50 ? "<0.0001" : ">99.9999";
}

}  // namespace furnace::odds
