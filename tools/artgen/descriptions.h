#pragma once

// The description body of every piece in the item tooltip. The values are
// the simulator's own.
#include <QColor>
#include <string>
#include <vector>

namespace furnace::art {

struct TooltipLine {
    std::string text;
    QColor colour;
};

// Every line of the body of piece n, its name and kind first.
std::vector<TooltipLine> bodyLines(int n);

}  // namespace furnace::art
