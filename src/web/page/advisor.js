// The advisor's panel beside the game: the module lays it out; the page
// replays it, hit-tests its buttons and writes its text for screen readers.
import { replay } from "./draw.js";
import { reply, readOps } from "./wire.js";

export class AdvisorPanel {
  constructor(game, element, canvas, pictures, minHeight) {
    this.game = game;
    this.element = element;
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d");
    this.pictures = pictures;
    this.minHeight = minHeight;
    this.ops = [];
    this.ms = 0; // how long the module took for the last panel
    this.shownKey = "";
  }

  get shown() {
    return this.game._web_advisor_shown() === 1;
  }

  // Repaints the panel when what it shows changed (or `force`); hidden, it
  // asks the module for nothing.
  paint(ratio, force = false) {
    this.element.hidden = !this.shown;
    if (!this.shown) return;
    const asked = performance.now();
    // Laid out at the height it has, then again at the height it needs:
    // never shorter than the game's window, taller when the content is long.
    let height = Math.max(this.minHeight, Math.round(this.canvas.height / ratio) || 0);
    let panel = this.layout(height);
    const need = Math.max(this.minHeight, Math.ceil(panel.contentHeight));
    if (need !== height) {
      height = need;
      panel = this.layout(height);
    }
    this.ms = performance.now() - asked;
    const key = ratio + "/" + height + "/" + JSON.stringify(panel.ops);
    if (key === this.shownKey && !force) return;
    this.shownKey = key;
    this.ops = panel.ops;
    const width = panel.ops[0].box.w; // the panel's face comes first
    this.canvas.width = Math.round(width * ratio);
    this.canvas.height = Math.round(height * ratio);
    this.canvas.style.width = width + "px";
    this.canvas.style.height = height + "px";
    replay(this.ctx, this.ops, ratio, this.pictures);
    this.canvas.textContent = this.texts().join("\n");
  }

  layout(height) {
    const r = reply(this.game, this.game._web_advisor(height, 0));
    const contentHeight = r.f64();
    return { contentHeight, ops: readOps(r) };
  }

  texts() {
    return this.ops.filter((o) => o.kind === "text" || o.kind === "button").map((o) => o.text);
  }

  buttons() {
    return this.ops
      .filter((o) => o.kind === "button")
      .map((o) => ({ label: o.text, action: o.action, x: o.box.x, y: o.box.y, w: o.box.w, h: o.box.h }));
  }

  // The button under a point of the panel, in its CSS pixels.
  buttonAt(x, y) {
    return this.buttons().find((b) => x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h);
  }
}
