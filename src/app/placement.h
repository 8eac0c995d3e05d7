#pragma once

// Where the game and its advisor go on the screens there are, worked out on
// plain rectangles so that every case can be tested without a screen.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace furnace {

struct PairPlace {
    QPoint game;     // top left of the game's frame
    QPoint advisor;  // top left of the advisor's frame
    // The advisor has room beside the game; where it has none it starts
    // hidden rather than cover the game (F2 shows it).
    bool advisorBeside = true;
};

// The two frames side by side, the advisor to the right, centred as one
// block on `area` when they fit. Where they do not, the game's frame keeps
// its title bar on the screen at the area's top left, and the advisor goes
// to the left of the game or, with no room either side, is not beside it.
PairPlace placePair(QSize game, QSize advisor, const QRect& area);

// Beside the game's frame: to its right, else to its left, top edges
// aligned and kept on the area; nothing when neither side has room.
bool besideGame(const QRect& game, QSize advisor, const QRect& area, QPoint& at);

// A frame is usable where all of it lies on one of the screens' available
// areas.
bool wholeOnScreen(const QRect& frame, const QList<QRect>& areas);

}  // namespace furnace
