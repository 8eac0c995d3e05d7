// The page's one timer: every action goes to the session with the page's
// clock, and the session says when it next needs a tick.

export class Driver {
  constructor(game, changed) {
    this.game = game;
    this.changed = changed; // called after anything that may change what is shown
    this.start = performance.now();
    this.timer = 0;
  }

  now() {
    return performance.now() - this.start;
  }

  press(x, y) {
    this.follow(this.game._web_press(x, y, this.now()));
  }

  act(action) {
    this.follow(this.game._web_act(action, this.now()));
  }

  // Ticks due by now; a repaint only when one ran.
  catchUp() {
    if (this.game._web_advance(this.now())) this.follow(this.game._web_next_due());
    else this.schedule(this.game._web_next_due());
  }

  dismissBox() {
    this.follow(this.game._web_dismiss_box(this.now()));
  }

  newGame() {
    this.start = performance.now();
    this.game._web_new_game(0);
    this.follow(this.game._web_next_due());
  }

  follow(due) {
    this.schedule(due);
    this.changed();
  }

  schedule(due) {
    clearTimeout(this.timer);
    if (due < 0) return;
    this.timer = setTimeout(() => this.catchUp(), Math.max(0, due - this.now()));
  }
}
