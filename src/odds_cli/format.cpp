/*
 * Gives each punching family its key for the command line, the word namedValue matches, and its
 * name for people; it writes a boost plan as a comma list and does printf into a std::string. strf
 * measures the result with one vsnprintf call and writes it with a second.
 */
#include "odds_cli/format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace furnace::odds {

std::string_view familyKey(Family f) {
    switch (f) {
        case Family::SevenHole:
            return "seven";
        case Family::Helmet:
            return "helmet";
        case Family::ShoeShield:
            return "shoe";
    }
    return "";
}

std::string_view familyName(Family f) {
    switch (f) {
        case Family::SevenHole:
            return "seven-hole piece (weapon or garment)";
        case Family::Helmet:
            return "helmet";
        case Family::ShoeShield:
            return "shoes or shield";
    }
    return "";
}

// An empty plan gives empty text; {0,0,1,8} gives 0,0,1,8.
std::string planText(const BoostPlan& plan) {
    std::string text;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(plan[i]);
    }
    return text;
}

std::string strf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    // A va_list cannot be walked twice, so the copy serves the second call. The first call only
    // measures, and n excludes the terminator, hence the +1.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, again);
    va_end(again);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

}  // namespace furnace::odds
