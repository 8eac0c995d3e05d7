#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "advisor/figures.h"
#include "advisor/input.h"
#include "ui/controls.h"

namespace furnace::advisor {

// The advisor's colours, on a dark panel like the statistics window's.
inline constexpr Rgb kHeadingColour{232, 200, 96};
inline constexpr Rgb kTextColour{238, 237, 191};
inline constexpr Rgb kFigureColour{255, 255, 255};
inline constexpr Rgb kNoteColour{165, 165, 150};
inline constexpr Rgb kLuckyColour{120, 230, 120};
inline constexpr Rgb kUnluckyColour{247, 137, 137};

enum class Style {
    Heading,     // a section's title
    Subheading,  // a group within a section; its figure names the columns below
    Normal,      // a label, its figure (if any) right-aligned on the same line
    Figure,      // a line that is itself the finding, drawn larger
    Note,        // a remark in smaller type; wraps
    Chart,       // the luck chart is drawn here
    Button,      // the button 按建议放置 is drawn here
};

struct Row {
    Style style = Style::Normal;
    Rgb colour = kTextColour;
    std::string text;
    std::string figure;
    friend bool operator==(const Row&, const Row&) = default;
};

struct AxisLabel {
    std::int64_t value = 0;  // attempts
    std::string text;
    friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

// The exact distribution of the attempts to the piece's best level, in bars
// of equal width, with a mark where the player stands.
struct LuckChart {
    std::int64_t barWidth = 1;  // bar k holds the attempts k * barWidth .. (k + 1) * barWidth - 1
    std::vector<double> bars;   // the chance of each bar
    std::int64_t mark = 0;      // the player's attempts
    std::string markLabel;
    std::vector<AxisLabel> axis;
    friend bool operator==(const LuckChart&, const LuckChart&) = default;
};

// The figures the rows were written from.
struct Figures {
    std::optional<ProcessingFigures> processing;
    std::optional<PunchingFigures> punching;
    std::optional<LuckFigures> luck;
};

struct AdvisorContent {
    std::vector<Row> rows;
    std::optional<LuckChart> chart;
    // The count the button 按建议放置 sets, while the punching panel shows a hole.
    std::optional<std::int64_t> suggestedBoosts;
    // Whether a press of that button changes anything now: the count is not
    // the suggestion yet and the panel's + or − can move it there.
    bool placeable = false;
    // The advisor folded to one line (a phone's strip): the next attempt's
    // chances, or how far an automatic run has come.
    std::string strip;
    Figures figures;
};

// The rows, the chart and the suggestion for a state, from its figures.
AdvisorContent compose(const AdvisorInput& in, Figures figures);

// Percent as the advisor writes a chance: never 0 % or 100 % unless it is.
std::string percentText(double chance);

}  // namespace furnace::advisor
