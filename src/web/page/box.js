// The modal boxes the module lays out, the game-over box and the help: one
// at a time on a canvas over everything, scaled down where the screen is
// smaller than the box. The page replays it and hit-tests its buttons; its
// title and text are written out for screen readers, and its 确定 is a real
// button for the keyboard.
import { replay } from "./draw.js";
import { viewport } from "./layout.js";
import { readBox, reply } from "./wire.js";

const MARGIN = 8; // CSS pixels kept clear around the box

export class BoxLayer {
  constructor(game, element, canvas, pictures) {
    this.game = game;
    this.element = element;
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d");
    this.pictures = pictures;
    this.kind = null; // "over" or "help" while one is up
    this.box = null;
    this.scale = 1;
  }

  get open() {
    return this.kind !== null;
  }

  // The widest the module may make a box, in its logical pixels.
  room() {
    return viewport().width - 2 * MARGIN;
  }

  // Shows the session's game-over box if it holds one not shown yet (over
  // the help, should that be up); true when it did.
  followGame() {
    if (this.kind === "over") return false;
    const r = reply(this.game, this.game._web_box(this.room()));
    if (r.size === 0) return false;
    const title = r.text();
    const text = r.text();
    this.show("over", title, text, readBox(r));
    return true;
  }

  showHelp() {
    if (this.open) return;
    const r = reply(this.game, this.game._web_help(this.room()));
    const box = readBox(r);
    const texts = box.ops.filter((o) => o.kind === "text").map((o) => o.text);
    this.show("help", texts[0], texts.slice(1).join("\n"), box);
  }

  show(kind, title, text, box) {
    this.kind = kind;
    this.box = box;
    document.getElementById("box-title").textContent = title;
    document.getElementById("box-text").textContent = text;
    const ok = document.getElementById("box-ok");
    ok.textContent = box.ops.find((o) => o.kind === "button").text;
    this.element.hidden = false;
    this.paint();
    ok.focus();
  }

  // Hides the box; says which it was.
  close() {
    const kind = this.kind;
    this.kind = null;
    this.box = null;
    this.element.hidden = true;
    return kind;
  }

  paint() {
    if (!this.box) return;
    const { width, height } = viewport();
    const b = this.box;
    this.scale = Math.min(1, (width - 2 * MARGIN) / b.width, (height - 2 * MARGIN) / b.height);
    const ratio = (window.devicePixelRatio || 1) * this.scale;
    this.canvas.width = Math.round(b.width * ratio);
    this.canvas.height = Math.round(b.height * ratio);
    this.canvas.style.width = b.width * this.scale + "px";
    this.canvas.style.height = b.height * this.scale + "px";
    replay(this.ctx, b.ops, ratio, this.pictures);
  }

  // Which button (0 is 确定) lies under a point of the page, or -1.
  buttonAt(clientX, clientY) {
    if (!this.box) return -1;
    const r = this.canvas.getBoundingClientRect();
    const x = (clientX - r.left) / this.scale;
    const y = (clientY - r.top) / this.scale;
    const buttons = this.box.ops.filter((o) => o.kind === "button");
    return buttons.findIndex((o) => x >= o.box.x && x < o.box.x + o.box.w && y >= o.box.y && y < o.box.y + o.box.h);
  }

  // Its buttons in the page's coordinates, for tests.
  buttons() {
    if (!this.box) return [];
    const r = this.canvas.getBoundingClientRect();
    return this.box.ops
      .filter((o) => o.kind === "button")
      .map((o) => ({ label: o.text, x: r.left + o.box.x * this.scale, y: r.top + o.box.y * this.scale, w: o.box.w * this.scale, h: o.box.h * this.scale }));
  }
}
