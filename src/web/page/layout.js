// Where the game and the advisor stand on the screen the page has. The game
// is scaled as a whole to the largest size the visible viewport holds, never
// above 100 %, so that it is never cut and never needs a sideways scroll.
// The advisor stands beside it when the two fit side by side at nearly the
// game's own scale (a wide window, a phone held sideways); otherwise it is a
// sheet at the foot of the screen, filling the room below the game where
// there is enough (a phone held upright), else over the game's lower part,
// closed by its button.

// The game's and the advisor's sizes in logical pixels, written into the
// page from the module's own when the site is built.
const SIZES = JSON.parse(document.getElementById("sizes").textContent);
export const GAME = SIZES.game;
export const ADVISOR_WIDTH = SIZES.advisorWidth;
const PAD = 12;
const GAP = 12;
const BAR = 40; // the row of buttons above the game
const LEAST_SHEET = 240; // below this the sheet goes over the game

export function viewport() {
  const v = window.visualViewport;
  return v ? { width: v.width, height: v.height } : { width: innerWidth, height: innerHeight };
}

// { scale, beside, advisor: { scale, height } }: the advisor's height is in
// its own logical pixels, what the screen shows of it. `lines` is the height
// of what else the page shows above or below the game (a notice, the
// 重新开始 row): the game and a sheet below it make room for it.
export function fit({ width, height }, advisorShown, lines = 0) {
  const room = { width: width - 2 * PAD, height: height - 2 * PAD - BAR - lines };
  const alone = Math.min(1, room.width / GAME.width, room.height / GAME.height);
  const pair = Math.min(1, (room.width - GAP) / (GAME.width + ADVISOR_WIDTH), room.height / GAME.height);
  if (!advisorShown) return { scale: alone, beside: false, advisor: null };
  if (pair >= 0.8 * alone) {
    return { scale: pair, beside: true, advisor: { scale: pair, height: room.height / pair } };
  }
  const k = Math.min(1, (width - 2 * PAD) / ADVISOR_WIDTH);
  const below = height - (2 * PAD + BAR + lines + GAME.height * alone) - GAP;
  const sheet = below >= LEAST_SHEET ? below : 0.6 * height;
  return { scale: alone, beside: false, advisor: { scale: k, height: sheet / k } };
}
