#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.h"
#include "odds/punch_odds.h"
#include "odds_report/messages.h"

namespace furnace::odds {

inline constexpr std::array kFamilies = {Family::SevenHole, Family::Helmet, Family::ShoeShield};

// Names the command line and the reports use for the punching families.
std::string_view familyKey(Family f);                  // seven, helmet, shoe
const char* familyName(Family f, const Messages& tr);  // for people
std::string planText(const BoostPlan& plan);           // "0,0,1,8"

// A sum of gold as the language's players write it: in Chinese in 万 and 亿
// ("367.1 万金币"), in English whole, in groups of three ("3,671,403 gold").
std::string goldText(double gold, const Messages& tr);
// An estimated cost, which the odds give in thousands of gold, written as gold.
std::string costText(double thousands, const Messages& tr);

// printf into a std::string.
std::string strf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Columns a terminal gives a UTF-8 text: two for each wide or full-width
// character (Chinese), one for the others.
std::size_t displayWidth(std::string_view text);

// A plain-text table: every column as wide as its widest cell and at least
// its own width, cells one space apart, each row ending in a newline (a
// left-aligned last column gets no trailing spaces).
class TextTable {
public:
    enum class Align { Left, Right };
    struct Column {
        std::size_t width;
        Align align = Align::Right;
    };

    explicit TextTable(std::vector<Column> columns) : columns_(std::move(columns)) {}
    TextTable& row(std::vector<std::string> cells);
    std::string text(std::string_view indent = "") const;

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace furnace::odds
