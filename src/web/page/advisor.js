// The advisor's panel: the module lays it out at the height the screen gives
// it and scrolled as the player scrolled it; the page replays it, hit-tests
// its buttons and writes its text for screen readers.
import { replay } from "./draw.js";
import { ADVISOR_WIDTH, GAME } from "./layout.js";
import { reply, readOps } from "./wire.js";

export class AdvisorPanel {
  constructor(game, element, canvas, pictures) {
    this.game = game;
    this.element = element;
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d");
    this.pictures = pictures;
    this.ops = [];
    this.ms = 0; // how long the module took for the last panel
    this.scale = 1; // CSS pixels to the panel's logical one
    this.room = GAME.height; // what the screen shows of it, in logical pixels
    this.beside = true;
    this.height = 0; // the panel's height, its content's and its scroll, as the module last laid it out
    this.content = 0;
    this.scroll = 0;
    this.shownKey = "";
    this.folded = false; // into the page's strip: nothing of the panel is shown
    this.laidOut = () => {}; // after each layout: it may have asked for figures worked out in slices
  }

  get shown() {
    return this.game._web_advisor_shown() === 1;
  }

  // Where the layout puts it: its scale, the height the screen shows and
  // whether it stands beside the game (else it is a sheet).
  place(advisor, beside) {
    if (!advisor) return;
    this.scale = advisor.scale;
    this.room = advisor.height;
    this.beside = beside;
  }

  // Repaints the panel when what it shows changed (or `force`); hidden, it
  // asks the module for nothing. The module gives its height for the room
  // the screen shows (beside the game it grows with its content) and keeps
  // its scroll.
  paint(deviceRatio, force = false) {
    this.element.hidden = !this.shown || this.folded;
    if (this.element.hidden) return;
    const asked = performance.now();
    const r = reply(this.game, this.game._web_advisor(this.room, this.beside ? 1 : 0));
    this.content = r.f64();
    this.height = r.f64();
    this.scroll = r.f64();
    const ops = readOps(r);
    this.ms = performance.now() - asked;
    this.laidOut();
    const ratio = deviceRatio * this.scale;
    const key = `${ratio}/${this.height}/${this.scroll}/${JSON.stringify(ops)}`;
    if (key === this.shownKey && !force) return;
    this.shownKey = key;
    this.ops = ops;
    // A canvas given its own size again is made afresh, which costs a
    // phone more than the drawing: clearing it is enough.
    const width = Math.round(ADVISOR_WIDTH * ratio);
    const height = Math.round(this.height * ratio);
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    } else {
      this.ctx.setTransform(1, 0, 0, 1, 0, 0);
      this.ctx.clearRect(0, 0, width, height);
    }
    this.canvas.style.width = ADVISOR_WIDTH * this.scale + "px";
    this.canvas.style.height = this.height * this.scale + "px";
    replay(this.ctx, this.ops, ratio, this.pictures);
    this.describe();
  }

  // The panel's text for screen readers, said politely when it changes, and
  // its buttons as real ones that the keyboard reaches.
  describe() {
    const text = this.texts().join("\n");
    const live = document.getElementById("advisor-text");
    if (live.textContent !== text) live.textContent = text;
    const keys = document.getElementById("advisor-keys");
    const labels = this.buttons().map((b) => b.label + (this.ops.find((o) => o.kind === "button" && o.text === b.label).chosen ? " ✓" : ""));
    const key = this.buttons().map((b, i) => labels[i] + (b.disabled ? " (off)" : "")).join("|");
    if (keys.dataset.labels === key) return;
    keys.dataset.labels = key;
    keys.replaceChildren(
      ...this.buttons().map((b, i) => {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = labels[i];
        button.disabled = b.disabled;
        button.addEventListener("click", () => this.onAction && this.onAction(b.action));
        return button;
      })
    );
  }

  // Scrolls by a wheel's notches, or by a finger's CSS pixels; true when
  // the content moved.
  wheel(notches) {
    return this.game._web_advisor_wheel(notches) === 1;
  }
  drag(dy) {
    return this.game._web_advisor_drag(dy / this.scale) === 1;
  }

  texts() {
    return this.ops.filter((o) => o.kind === "text" || o.kind === "button").map((o) => o.text);
  }

  // The buttons, in the panel's CSS pixels as it stands on the page.
  buttons() {
    const s = this.scale;
    return this.ops
      .filter((o) => o.kind === "button")
      .map((o) => ({ label: o.text, action: o.action, disabled: o.disabled, x: o.box.x * s, y: o.box.y * s, w: o.box.w * s, h: o.box.h * s }));
  }

  // The button under a point of the panel, in its CSS pixels; a greyed one takes no press.
  buttonAt(x, y) {
    return this.buttons().find((b) => !b.disabled && x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h);
  }
}
