#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "advisor/figures.h"
#include "advisor/input.h"
#include "odds/budget_figures.h"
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
    Heading,      // a section's title; a press folds or unfolds the section
    Subheading,   // a group within a section; its columns name the columns below
    Normal,       // a label, its figure (if any) right-aligned on the same line
    Columns,      // a label and figures in the columns its subheading named
    Figure,       // a line that is itself the finding, drawn larger
    Note,         // a remark in smaller type; wraps
    Stepper,      // a label, − its figure +
    Choices,      // a row of buttons, one of them chosen
    Chart,        // the luck chart is drawn here
    BudgetChart,  // the chart of chance against budget is drawn here
};

// A button of a Choices row.
struct Choice {
    std::string label;
    AdvisorAction action = AdvisorAction::PlanCheapest;
    bool chosen = false;
    friend bool operator==(const Choice&, const Choice&) = default;
};

struct Row {
    Style style = Style::Normal;
    Rgb colour = kTextColour;
    std::string text;
    std::string figure;
    std::vector<std::string> columns;  // Columns and Subheading
    // A stepper's − and +, each off at its end; a heading's press.
    AdvisorAction lower = AdvisorAction::Toggle;
    AdvisorAction raise = AdvisorAction::Toggle;
    bool canLower = false;
    bool canRaise = false;
    bool folded = false;  // a heading whose section is folded
    std::vector<Choice> choices;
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

// The chance of the goal against the budget, with a mark at the player's.
struct BudgetChart {
    std::vector<odds::BudgetPoint> points;  // budgets in gold, rising
    std::int64_t mark = 0;                  // the player's budget
    std::vector<std::string> axis;          // below the first, middle and last point
    friend bool operator==(const BudgetChart& a, const BudgetChart& b) {
        if (a.mark != b.mark || a.axis != b.axis || a.points.size() != b.points.size()) return false;
        for (std::size_t i = 0; i < a.points.size(); ++i) {
            if (a.points[i].budget != b.points[i].budget ||
                a.points[i].chance.value() != b.points[i].chance.value())
                return false;
        }
        return true;
    }
};

// The top of the panel, which stays put as it scrolls: what the next
// attempt does, in large type. On a phone held upright it is all that
// shows, folded into one line (AdvisorContent::strip).
struct Header {
    std::string title;  // "第 3 孔，放 5 个" or "+7 加工"
    std::string rate;   // "成功 60%"
    std::string risk;   // "爆掉 2.5%", or nothing where nothing is lost
    std::string loss;   // "爆掉损失约 367.1 万金币"
    friend bool operator==(const Header&, const Header&) = default;
};

// The figures the rows were written from.
struct Figures {
    std::optional<ProcessingFigures> processing;
    std::optional<PunchingFigures> punching;
    std::optional<LuckFigures> luck;
    std::optional<GoalFigures> goal;
    struct Budget {
        enum class State { Working, Ready, TooLong };
        State state = State::Working;
        std::optional<odds::BudgetFigures> figures;
    };
    std::optional<Budget> budget;
};

struct AdvisorContent {
    std::vector<Row> rows;
    std::optional<LuckChart> chart;
    std::optional<BudgetChart> budgetChart;
    Header header;
    // The count the header's button 按建议放置 sets, while the punching panel shows a hole.
    std::optional<std::int64_t> suggestedBoosts;
    // Whether a press of that button changes anything now: the count is not
    // the suggestion yet and the panel's + or − can move it there.
    bool placeable = false;
    // The header folded to one line (a phone's strip): the next attempt's
    // chances, or how far an automatic run has come.
    std::string strip;
    // Whether figures are still being worked out, a slice at a time.
    bool working = false;
    Figures figures;
};

// The rows, the chart and the suggestion for a state, from its figures.
AdvisorContent compose(const AdvisorInput& in, Figures figures);

// Percent as the advisor writes a chance: never 0 % or 100 % unless it is.
std::string percentText(double chance);

}  // namespace furnace::advisor
