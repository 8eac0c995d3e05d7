/*
 * Turns chances and plain numbers into the text the program shows. Numbers get fixed places
 * through snprintf. Percentages take more places until a chance that is neither nil nor certain
 * stops reading 0 or 100.
 */
#include "odds/percent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace furnace::odds {
namespace {

constexpr int kMostDecimals = 4;
// chanceText's places: half the last is kPromisedError.
constexpr int kChanceDecimals = 2;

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
    // Each try is formatted, read back, and kept only if it lies strictly between 0 and 100. For
    // example, 0.000004 gives x = 0.0004, so 0.00 and 0.000 are passed over and 0.0004 is
    // returned.
    for (int d = std::max(decimals, x < 1 ? 2 : 0); d <= kMostDecimals; ++d) {
        std::string s = fixedText(x, d);
        const double shown = std::strtod(s.c_str(), nullptr);
        if (shown > 0 && shown < 100) return s;
    }
    return x < 50 ? "<0.0001" : ">99.9999";
}

std::string chanceText(const Chance& c, std::string_view plusMinus) {
    const double v = c.value();
    // The ± form is checked first, so a wide error is shown even when the bounds reach 0 or 1.
    if (c.error() > kPromisedError) {
        return fixedText(100 * v, kChanceDecimals) + "% " + std::string(plusMinus) + " " +
               fixedText(100 * c.error(), 3);
    }
    if (c.low >= 1) return "100%";
    if (c.high <= 0) return "0%";
    if (v >= 1 - kPromisedError) return ">99.99%";
    if (v < kPromisedError) return "<0.01%";
    return fixedText(100 * v, kChanceDecimals) + "%";
}

}  // namespace furnace::odds
