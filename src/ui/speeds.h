#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace furnace {

// How fast an auto run goes: the game's own pace, four or sixteen times
// that, or all at once.
enum class AutoSpeed { Normal, Four, Sixteen, Instant };

// What the advisor's buttons do; a front end passes it back to the session.
// The page sends these by number: new actions go at the end.
enum class AdvisorAction {
    SpeedNormal,
    SpeedFour,
    SpeedSixteen,
    SpeedInstant,
    PlaceSuggested,
    Toggle,
    Show,
    Hide
};

// One speed of auto runs: the auto timer's interval at it, the advisor's
// button that chooses it and that button's label.
struct SpeedRow {
    AutoSpeed speed;
    int intervalMs;
    AdvisorAction action;
    std::string_view label;
};

// Every speed, in AutoSpeed's order, the game's own pace first. An instant
// run needs no timer until it passes its cap; then it goes on at the 16x
// pace (93.75 ms, rounded).
inline constexpr std::array<SpeedRow, 4> kSpeeds = {{
    {AutoSpeed::Normal, 1500, AdvisorAction::SpeedNormal, "1×"},
    {AutoSpeed::Four, 375, AdvisorAction::SpeedFour, "4×"},
    {AutoSpeed::Sixteen, 94, AdvisorAction::SpeedSixteen, "16×"},
    {AutoSpeed::Instant, 94, AdvisorAction::SpeedInstant, "即时"},
}};

constexpr const SpeedRow& speedRow(AutoSpeed speed) { return kSpeeds[static_cast<std::size_t>(speed)]; }

// The speed an advisor's action chooses, if it chooses one.
constexpr const SpeedRow* speedRowOf(AdvisorAction action) {
    for (const SpeedRow& row : kSpeeds) {
        if (row.action == action) return &row;
    }
    return nullptr;
}

constexpr bool inSpeedOrder() {
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        if (static_cast<std::size_t>(kSpeeds[i].speed) != i) return false;
    }
    return true;
}
static_assert(inSpeedOrder(), "speedRow indexes kSpeeds by AutoSpeed");

}  // namespace furnace
