// For the page's tests: the camera's view, the visible state, scripted draws, the draws made,
// a catch-up after the test has moved the clock, a reply's bytes, the
// buttons of the box that is up (in the page's coordinates), what the
// advisor's panel painted (its texts, its buttons in the panel's CSS pixels,
// and how long the module took for it), which copy of a picture is drawn,
// and whether the page has settled: every picture it asked for came or
// failed, and no frame waits to be painted.
import { reply, readTexts } from "./wire.js";

export function testHooks({ game, driver, advisor, pictures, boxes, view, canvas, painting }) {
  return {
    // The camera's view, and where a logical rectangle of the window is on
    // the page (CSS pixels of the viewport).
    view: () => ({ scale: view.scale, x: view.x, y: view.y, zoomed: view.zoomed }),
    cssRect: (x, y, w, h) => {
      const r = canvas.getBoundingClientRect();
      const b = view.toBox(x, y, w, h);
      return { left: r.left + b.x, top: r.top + b.y, width: b.w, height: b.h, box: { left: r.left, top: r.top, right: r.right, bottom: r.bottom } };
    },
    ready: false,
    // The module's memory in bytes: it grows with the work, never past its bound.
    memory: () => game.HEAPU8.length,
    firstFrame: 0,
    catchUp: () => driver.catchUp(),
    advisor: () => ({
      shown: advisor.shown, // beside the game, as a sheet or folded into the strip
      folded: advisor.folded,
      text: advisor.texts(),
      buttons: advisor.buttons(),
      ms: advisor.ms,
      scroll: advisor.scroll,
      content: advisor.content,
      height: advisor.height,
    }),
    // The bytes of a reply the module gives without arguments ("paint", "state_lines").
    replyBytes: (name) => Array.from(reply(game, game["_web_" + name]()).bytes),
    picture: (name) => {
      const entry = pictures.get(name);
      return { loaded: entry.source !== null, failed: entry.failed, scale: entry.scale };
    },
    settled: () => pictures.settled() && !painting(),
    box: () => boxes.buttons(),
    stateLines: () => readTexts(reply(game, game._web_state_lines())),
    script: (draws) => draws.forEach((u) => game._web_script_draw(u)),
    draws: () => {
      const r = reply(game, game._web_draws());
      const out = [];
      for (let n = r.f64(); n > 0; n--) out.push(r.f64());
      r.end();
      return out;
    },
  };
}
