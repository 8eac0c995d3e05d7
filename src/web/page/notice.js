// Lines above the game for what the player should know and cannot see in
// it: a kept game that could not be read or is an older one, progress or
// prices this device cannot keep, pictures that did not come. Each kind is
// one line, however often it is said; a line may carry a button.

export class Notices {
  constructor(element, changed) {
    this.element = element;
    this.changed = changed; // a line came or went: the page's height changed
    this.lines = new Map(); // kind -> its <p>
  }

  show(kind, text, button = null) {
    let line = this.lines.get(kind);
    if (!line) {
      line = document.createElement("p");
      line.dataset.kind = kind;
      this.lines.set(kind, line);
      this.element.append(line);
    }
    line.replaceChildren(text);
    if (button) {
      const b = document.createElement("button");
      b.type = "button";
      b.className = "game-button";
      b.textContent = button.label;
      b.addEventListener("click", button.run);
      line.append(b);
    }
    this.element.hidden = false;
    this.changed();
  }

  hide(kind) {
    const line = this.lines.get(kind);
    if (!line) return;
    line.remove();
    this.lines.delete(kind);
    this.element.hidden = this.lines.size === 0;
    this.changed();
  }
}
