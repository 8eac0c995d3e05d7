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
    Hide,
    // Blocks of one action per section or price: first + index.
    FoldFirst,
    PriceLowerFirst = FoldFirst + 6,
    PriceRaiseFirst = PriceLowerFirst + 9,
    GoalLevelLower = PriceRaiseFirst + 9,
    GoalLevelRaise,
    GoalHolesLower,
    GoalHolesRaise,
    BudgetLower,
    BudgetRaise,
    PlanCheapest,  // the suggestion: the least expected cost,
    PlanAtMost10,  // or the least cost whose game-over chance is at most 10 %
    PlanAtMost1,   // or 1 %
    PricesDefault,
    Last = PricesDefault
};

// The advisor's sections that fold, in the order shown, and the prices a
// price view lists (the 万年玄石, the boost item, a unit of tiers 1 to 7).
inline constexpr int kAdvisorSections = 6;
inline constexpr int kPriceRows = 9;
static_assert(static_cast<int>(AdvisorAction::PriceLowerFirst) ==
              static_cast<int>(AdvisorAction::FoldFirst) + kAdvisorSections);
static_assert(static_cast<int>(AdvisorAction::GoalLevelLower) ==
              static_cast<int>(AdvisorAction::PriceRaiseFirst) + kPriceRows);

constexpr AdvisorAction advisorAction(AdvisorAction first, int index) {
    return static_cast<AdvisorAction>(static_cast<int>(first) + index);
}
// The index of `a` in the block that starts at `first` and holds `count`; -1 outside.
constexpr int indexIn(AdvisorAction a, AdvisorAction first, int count) {
    const int i = static_cast<int>(a) - static_cast<int>(first);
    return i >= 0 && i < count ? i : -1;
}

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
