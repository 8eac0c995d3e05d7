#pragma once

// Where the game and its advisor go on the screens there are, worked out on
// plain rectangles so that every case can be tested without a screen.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace furnace {

// The top left of the game's frame: with the advisor's frame to its right,
// the two are centred as one block on `area` when they fit; where they do
// not, the game alone is centred where it fits, never with its title bar off
// the area's top or left. The advisor then goes beside it if it can
// (`besideGame`).
QPoint placeGame(QSize game, QSize advisor, const QRect& area);

// Beside the game's frame: to its right, else to its left, top edges
// aligned and kept on the area; nothing when neither side has room.
bool besideGame(const QRect& game, QSize advisor, const QRect& area, QPoint& at);

// Whether the advisor's frame stands beside the game's, touching its right
// or left edge, tops level.
bool besideOf(const QRect& game, const QRect& advisor);

// A frame is usable where all of it lies on one of the screens' available
// areas.
bool wholeOnScreen(const QRect& frame, const QList<QRect>& areas);

// The advisor's frame corner on the game's area: beside the game's frame if
// there is room (`beside` true), else the area's top left, clear of the
// furnace panels of a game centred there.
QPoint advisorPlace(const QRect& game, QSize advisor, const QRect& area, bool& beside);

}  // namespace furnace
