// Where the game and the advisor stand on the screen the page has. The game
// is scaled as a whole to the largest size the visible viewport holds, never
// above 100 %, so that it is never cut and never needs a sideways scroll.
// The advisor stands beside it when the two fit side by side at nearly the
// game's own scale (a wide window, a phone held sideways). Where the whole
// window would be too small to read (a phone held upright), the game's box
// takes the whole room and the module's camera shows the window in it, and
// the advisor is a strip at the foot that opens into a sheet. Otherwise the
// advisor is a sheet at the foot, filling the room below the game where there
// is enough, else over the game's lower part, closed by its button.

// The game's and the advisor's sizes in logical pixels, written into the
// page from the module's own when the site is built.
const SIZES = JSON.parse(document.getElementById("sizes").textContent);
export const GAME = SIZES.game;
export const ADVISOR_WIDTH = SIZES.advisorWidth;
const PAD = 12;
const GAP = 12;
const BAR = 40; // the row of buttons above the game
const LEAST_SHEET = 240; // below this the sheet goes over the game
const STRIP = 48; // the advisor folded to one line at the foot
const HANDLE = 32; // the opened sheet's handle, above its panel
// Below this the whole window's text is too small to read: the camera's
// box (the module frames a panel in it at a readable size).
const READABLE = 0.75;

export function viewport() {
  const v = window.visualViewport;
  return v ? { width: v.width, height: v.height } : { width: innerWidth, height: innerHeight };
}

// { scale, box, beside, strip, advisor: { scale, height } }: `scale` is the
// whole window's in `box`, the game's box in CSS pixels; the advisor's
// height is in its own logical pixels, what the screen shows of it. `lines`
// is the height of what else the page shows above or below the game (a
// notice, the 重新开始 row): the game and a sheet below it make room for it.
export function fit({ width, height }, advisorShown, lines = 0) {
  const room = { width: width - 2 * PAD, height: height - 2 * PAD - BAR - lines };
  const alone = Math.min(1, room.width / GAME.width, room.height / GAME.height);
  const pair = Math.min(1, (room.width - GAP) / (GAME.width + ADVISOR_WIDTH), room.height / GAME.height);
  const sized = (scale) => ({ width: GAME.width * scale, height: GAME.height * scale });
  const k = Math.min(1, (width - 2 * PAD) / ADVISOR_WIDTH);
  if (advisorShown && pair >= 0.8 * alone) {
    // A short, wide screen (a phone held sideways) bounds the game by its
    // height: the width left over goes to the advisor, up to its own size,
    // so that its text is read at a size an eye can read.
    const side = Math.min(1, Math.max(pair, (room.width - GAP - GAME.width * pair) / ADVISOR_WIDTH));
    return { scale: pair, box: sized(pair), beside: true, strip: false, advisor: { scale: side, height: room.height / side } };
  }
  if (alone < READABLE) {
    const box = { width: room.width, height: room.height - (advisorShown ? STRIP + GAP : 0) };
    const scale = Math.min(1, box.width / GAME.width, box.height / GAME.height);
    if (!advisorShown) return { scale, box, beside: false, strip: false, advisor: null };
    const below = height - (2 * PAD + BAR + lines + GAME.height * scale) - GAP;
    const sheet = Math.max(below, 0.6 * height);
    return { scale, box, beside: false, strip: true, advisor: { scale: k, height: (sheet - HANDLE) / k } };
  }
  if (!advisorShown) return { scale: alone, box: sized(alone), beside: false, strip: false, advisor: null };
  const below = height - (2 * PAD + BAR + lines + GAME.height * alone) - GAP;
  const sheet = below >= LEAST_SHEET ? below : 0.6 * height;
  return { scale: alone, box: sized(alone), beside: false, strip: false, advisor: { scale: k, height: sheet / k } };
}

// A layout as the page shows it, on <html>: the game's and the advisor's
// boxes as the properties style.css sizes them by, and where the advisor
// stands. The page's first script sets them from fit() before anything is
// laid out, so that nothing moves when the module's page applies its own.
export function showLayout(f) {
  const root = document.documentElement;
  root.style.setProperty("--game-width", f.box.width + "px");
  root.style.setProperty("--game-height", f.box.height + "px");
  root.dataset.advisor = !f.advisor ? "hidden" : f.beside ? "beside" : f.strip ? "strip" : "sheet";
  if (!f.advisor) return;
  root.style.setProperty("--advisor-width", ADVISOR_WIDTH * f.advisor.scale + "px");
  root.style.setProperty("--advisor-height", f.advisor.height * f.advisor.scale + "px");
}
