// The page's side of the module's camera (session/view.h): the view it last
// gave, points of the game's box to logical ones and back, and the gestures
// of fingers on the game: a tap (the module's tap rule decides what it
// presses), a hold, a drag that pans, a pinch, and a double tap where no
// control lies.
import { reply } from "./wire.js";

// A finger covers about 6 mm: a tap this near a control presses it.
const REACH = 22;
// A finger that moved this far is panning, not tapping.
const MOVE = 10;
// Two taps on nothing this close in time and place are a double tap.
const DOUBLE_MS = 350;
const DOUBLE_PX = 30;

export class View {
  constructor(game) {
    this.game = game;
    this.scale = 1;
    this.x = 0;
    this.y = 0;
    this.zoomed = false;
  }

  read() {
    const r = reply(this.game, this.game._web_view());
    this.scale = r.f64();
    this.x = r.f64();
    this.y = r.f64();
    this.zoomed = r.f64() === 1;
    r.end();
  }

  toLogical(x, y) {
    return { x: (x - this.x) / this.scale, y: (y - this.y) / this.scale };
  }

  // A logical rectangle in the box's CSS pixels.
  toBox(x, y, w, h) {
    return { x: this.x + x * this.scale, y: this.y + y * this.scale, w: w * this.scale, h: h * this.scale };
  }
}

// Fingers on `canvas`: `driver` takes the taps and holds, `moved` repaints
// after the view changed, `blocked` says when a box is up.
export function listenToFingers(canvas, { game, view, driver, moved, blocked }) {
  let gesture = null;
  let lastEmpty = null;
  const inBox = (t) => {
    const r = canvas.getBoundingClientRect();
    return { x: t.clientX - r.left, y: t.clientY - r.top };
  };
  const spread = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
  const middle = (a, b) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
  const pinchOf = (touches) => {
    const a = inBox(touches[0]);
    const b = inBox(touches[1]);
    return { kind: "pinch", d: spread(a, b), c: middle(a, b) };
  };

  canvas.addEventListener(
    "touchstart",
    (event) => {
      event.preventDefault();
      if (blocked()) return;
      if (event.touches.length === 1) {
        const at = inBox(event.touches[0]);
        const p = view.toLogical(at.x, at.y);
        driver.fingerDown(p.x, p.y, REACH / view.scale);
        gesture = { kind: "tap", start: at, last: at };
        return;
      }
      if (gesture && gesture.kind === "tap") driver.fingerMoved();
      gesture = pinchOf(event.touches);
    },
    { passive: false }
  );
  canvas.addEventListener(
    "touchmove",
    (event) => {
      event.preventDefault();
      if (!gesture) return;
      if (gesture.kind === "pinch" && event.touches.length >= 2) {
        const now = pinchOf(event.touches);
        if (gesture.d > 0) game._web_view_pinch(now.c.x, now.c.y, now.d / gesture.d);
        game._web_view_pan(now.c.x - gesture.c.x, now.c.y - gesture.c.y);
        gesture = now;
        moved();
        return;
      }
      const at = inBox(event.touches[0]);
      if (gesture.kind === "tap") {
        if (spread(at, gesture.start) <= MOVE) return;
        driver.fingerMoved();
        gesture = { kind: "pan", last: gesture.start };
      }
      if (gesture.kind === "pan") {
        game._web_view_pan(at.x - gesture.last.x, at.y - gesture.last.y);
        gesture.last = at;
        moved();
      }
    },
    { passive: false }
  );
  const lifted = (event) => {
    event.preventDefault();
    if (!gesture) return;
    if (event.touches.length > 0) {
      // One finger of a pinch lifted: the other pans.
      if (gesture.kind === "pinch") gesture = { kind: "pan", last: inBox(event.touches[0]) };
      return;
    }
    const was = gesture;
    gesture = null;
    if (was.kind !== "tap") return;
    if (event.type === "touchcancel") {
      driver.fingerMoved();
      return;
    }
    if (driver.fingerUp()) {
      lastEmpty = null;
      return;
    }
    const now = performance.now();
    if (lastEmpty && now - lastEmpty.t <= DOUBLE_MS && spread(lastEmpty, was.start) <= DOUBLE_PX) {
      game._web_view_double_tap(was.start.x, was.start.y);
      lastEmpty = null;
      moved();
      return;
    }
    lastEmpty = { x: was.start.x, y: was.start.y, t: now };
  };
  canvas.addEventListener("touchend", lifted, { passive: false });
  canvas.addEventListener("touchcancel", lifted, { passive: false });
}
