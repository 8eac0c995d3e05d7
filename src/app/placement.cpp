/*
 * Works out window places on plain rectangles. placeGame centres the game with the advisor's width
 * to its right, besideGame and advisorPlace put the advisor against either edge of the game, and
 * besideOf and wholeOnScreen judge places already taken.
 */
#include "app/placement.h"

#include <algorithm>

namespace furnace {

bool besideGame(const QRect& game, QSize advisor, const QRect& area, QPoint& at) {
    // QRect's right() and bottom() lie one pixel inside the edge, hence the +1. For example, an
    // area with top 0 and bottom 1079 and an advisor 500 high keeps the top within 0..580; an
    // advisor taller than the area gets the area's top.
    const int top =
        std::clamp(game.top(), area.top(), std::max(area.top(), area.bottom() + 1 - advisor.height()));
    if (game.right() + 1 + advisor.width() <= area.right() + 1) {
        at = QPoint(game.right() + 1, top);
        return true;
    }
    if (game.left() - advisor.width() >= area.left()) {
        at = QPoint(game.left() - advisor.width(), top);
        return true;
    }
    return false;
}

QPoint placeGame(QSize game, QSize advisor, const QRect& area) {
    const int width = game.width() + advisor.width();
    const int height = std::max(game.height(), advisor.height());
    if (width <= area.width() && height <= area.height())
        return {area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2};
    // Too big together: the game alone is centred, its corner never left or above the area's.
    return {area.left() + std::max(0, (area.width() - game.width()) / 2),
            area.top() + std::max(0, (area.height() - game.height()) / 2)};
}

bool besideOf(const QRect& game, const QRect& advisor) {
    return advisor.top() == game.top() &&
           (advisor.left() == game.right() + 1 || advisor.right() + 1 == game.left());
}

bool wholeOnScreen(const QRect& frame, const QList<QRect>& areas) {
    return std::any_of(areas.begin(), areas.end(), [&](const QRect& a) { return a.contains(frame); });
}

QPoint advisorPlace(const QRect& game, QSize advisor, const QRect& area, bool& beside) {
    QPoint at;
    beside = besideGame(game, advisor, area, at);
    return beside ? at : area.topLeft();
}

}  // namespace furnace
