// The page's one timer: every action goes to the session with the page's
// clock, and the session says when it next needs a tick. The clock stands
// at 0 until the first frame is shown (`release`): a restored run goes on
// from there, not from when the page began to load its faces and pictures.

export class Driver {
  constructor(game, changed, advisorChanged = changed) {
    this.game = game;
    this.changed = changed; // called after anything that may change what is shown
    this.advisorChanged = advisorChanged; // after the advisor's figures came, and nothing else
    this.start = 0;
    this.held = 0; // the clock's reading while it stands, else null
    this.timer = 0;
    this.stopped = false;
    // Work due at once (the advisor's figures, a slice at a time) goes on
    // by a message: a chain of zero timeouts waits 4 ms between slices, a
    // third of the time on a phone. A message of an older schedule is dropped.
    this.token = 0;
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = (event) => event.data === this.token && this.catchUp();
  }

  now() {
    return this.held !== null ? this.held : performance.now() - this.start;
  }

  release() {
    if (this.held === null) return;
    this.start = performance.now() - this.held;
    this.held = null;
    this.schedule(this.game._web_next_due());
  }

  // Another tab holds the game: nothing here moves it on any more.
  stop() {
    this.stopped = true;
    clearTimeout(this.timer);
  }

  press(x, y) {
    if (this.stopped) return;
    this.follow(this.game._web_press(x, y, this.now()));
  }

  // A finger on the window (the module's tap rule and held + or −); lifted,
  // whether its tap met a control within reach.
  fingerDown(x, y, reach) {
    if (this.stopped) return;
    this.follow(this.game._web_finger_down(x, y, reach, this.now()));
  }

  fingerUp() {
    if (this.stopped) return true;
    const met = this.game._web_finger_up(this.now()) === 1;
    this.follow(this.game._web_next_due());
    return met;
  }

  fingerMoved() {
    this.game._web_finger_moved();
    this.schedule(this.game._web_next_due());
  }

  // A setting of the advisor's repaints the advisor alone.
  act(action) {
    if (this.stopped) return;
    const due = this.game._web_act(action, this.now());
    if (this.game._web_act_advisor_only() !== 1) {
      this.follow(due);
      return;
    }
    this.schedule(due);
    this.advisorChanged();
  }

  // Ticks due by now; a repaint only when one ran.
  catchUp() {
    if (this.stopped) return;
    const ran = this.game._web_advance(this.now());
    if (ran === 1) this.follow(this.game._web_next_due());
    else this.schedule(this.game._web_next_due());
    if (ran === 2) this.advisorChanged();
  }

  dismissBox() {
    if (this.stopped) return;
    this.follow(this.game._web_dismiss_box(this.now()));
  }

  newGame() {
    if (this.stopped) return;
    this.start = performance.now();
    this.held = null;
    this.game._web_new_game(0);
    this.follow(this.game._web_next_due());
  }

  follow(due) {
    this.schedule(due);
    this.changed();
  }

  schedule(due) {
    clearTimeout(this.timer);
    const token = ++this.token;
    if (due < 0 || this.stopped || this.held !== null) return;
    const wait = due - this.now();
    if (wait <= 0) this.channel.port2.postMessage(token);
    else this.timer = setTimeout(() => this.catchUp(), wait);
  }
}
