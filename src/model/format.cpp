#include "model/format.h"

#include <cmath>
#include <cstdio>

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

}  // namespace furnace
