// The session kept in the browser's storage, so that a reload, a swipe back
// or a closed tab costs the player nothing: saved after every change that
// matters and when the page is hidden, restored on the next visit exactly as
// it was. The saved layout is versioned by the module, not by the build; a
// saved session it refuses is dropped with a notice, never half applied.
//
// One tab holds the game: the newest one. An older tab stops saving the
// moment a newer one takes the game, and says so. A save the storage
// refuses leaves a mark, so that the next visit says the game it restores is
// an older one, or that it starts afresh.

import { reply } from "./wire.js";

const KEY = "furnace-session"; // { saved: ms since 1970, what: the piece, session: base64 }
const HOLDER = "furnace-holder"; // the tab that holds the game: "number:when it opened"
const LOST = "furnace-session-lost"; // when a save was first refused

function toBase64(bytes) {
  let s = "";
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

function fromBase64(text) {
  const s = atob(text);
  const bytes = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
}

function storage() {
  try {
    return window.localStorage;
  } catch (e) {
    return null; // storage may be off: nothing is kept
  }
}

// A kept session, or the bare base64 that builds before the time was kept wrote.
function parse(text) {
  try {
    const kept = JSON.parse(text);
    if (kept && typeof kept.session === "string") {
      return { session: kept.session, saved: Number(kept.saved) || null, what: String(kept.what || "") };
    }
  } catch (e) {
    // not JSON: an older build's bare session
  }
  return { session: text, saved: null, what: "" };
}

export class KeptSession {
  constructor(game, clock = () => Date.now()) {
    this.game = game;
    this.clock = clock;
    this.last = null;
    this.tab = null;
    this.refused = false;
    this.stopped = false; // the module stopped: nothing more is kept
    this.onTaken = () => {}; // a newer tab took the game
    this.onRefused = () => {}; // the storage refused a save (once until one succeeds again)
    this.onKeptAgain = () => {}; // a save succeeded after a refusal
  }

  // This tab holds the game from now on; an older one learns it from the
  // storage's event.
  take() {
    const store = storage();
    if (!store) return;
    try {
      // The time the page opened keeps two tabs that open at once apart.
      this.tab = `${(parseInt(store.getItem(HOLDER), 10) || 0) + 1}:${performance.timeOrigin}`;
      store.setItem(HOLDER, this.tab);
    } catch (e) {
      // Storage that takes not even this: nothing is kept, so no tab's game is at stake.
      this.tab = null;
      this.refuse(store);
      return;
    }
    window.addEventListener("storage", (event) => {
      if (event.key === HOLDER && event.newValue !== null && event.newValue !== this.tab) this.giveUp();
    });
  }

  // Whether this tab may write the kept session. A holder that was removed
  // (storage cleared) is taken again.
  holds(store) {
    if (this.tab === null) return true;
    const holder = store.getItem(HOLDER);
    if (holder === this.tab) return true;
    if (holder === null) {
      store.setItem(HOLDER, this.tab);
      return true;
    }
    this.giveUp();
    return false;
  }

  giveUp() {
    if (this.tab === "given up") return;
    this.tab = "given up";
    this.onTaken();
  }

  get given() {
    return this.tab === "given up";
  }

  // Puts the kept session back. null when there was none and no save was
  // lost; else whether one was taken (with the reason when it was not), when
  // it was saved and what it is, and whether a later save was refused
  // (`older`).
  restore(now) {
    const store = storage();
    if (!store) return null;
    const text = store.getItem(KEY);
    const lostAt = store.getItem(LOST);
    if (lostAt !== null) store.removeItem(LOST);
    const older = lostAt !== null;
    if (!text) return older ? { restored: false, why: "a save was refused", older } : null;
    const { session, saved, what } = parse(text);
    let bytes;
    try {
      bytes = fromBase64(session);
    } catch (e) {
      store.removeItem(KEY);
      return { restored: false, why: "not base64", older };
    }
    // The buffer first: making room may move the module's memory.
    const pointer = this.game._web_buffer(bytes.length);
    this.game.HEAPU8.set(bytes, pointer);
    const r = reply(this.game, this.game._web_restore(now));
    const restored = r.u8() === 1;
    const why = r.text();
    r.end();
    if (restored) this.last = session;
    else store.removeItem(KEY);
    return { restored, why, saved, what, older };
  }

  // The module stopped: what it would say now is not to be kept.
  stop() {
    this.stopped = true;
  }

  // Keeps the session as it stands; once the game is over there is nothing
  // to keep. A tab that no longer holds the game writes nothing.
  save() {
    if (this.given || this.stopped) return;
    const store = storage();
    if (!store) {
      this.refuse(null);
      return;
    }
    const pointer = this.game._web_save();
    const bytes = this.game.HEAPU8.slice(pointer, pointer + this.game._web_reply_size());
    const text = bytes.length ? toBase64(bytes) : null;
    if (text === this.last) return;
    try {
      if (!this.holds(store)) return;
      if (text) store.setItem(KEY, JSON.stringify({ saved: this.clock(), what: this.describe(), session: text }));
      else store.removeItem(KEY);
    } catch (e) {
      this.refuse(store);
      return;
    }
    this.last = text;
    if (this.refused) {
      this.refused = false;
      store.removeItem(LOST);
      this.onKeptAgain();
    }
  }

  describe() {
    const r = reply(this.game, this.game._web_describe());
    const what = r.text();
    r.end();
    return what;
  }

  // The kept session is now older than the game: marked so, or removed when
  // even the mark does not fit, so that it never comes back as the game.
  refuse(store) {
    if (store) {
      try {
        if (store.getItem(LOST) === null) store.setItem(LOST, String(this.clock()));
      } catch (e) {
        try {
          store.removeItem(KEY);
          store.setItem(LOST, String(this.clock()));
        } catch (again) {
          // Storage that refuses even the mark: nothing older is left behind.
        }
      }
    }
    if (this.refused) return;
    this.refused = true;
    this.onRefused();
  }
}

const PRICES = "furnace-prices"; // the player's prices, "stone=200,boost=14000,…"

// The player's prices, kept under a key of their own: the kept session goes
// at game over, the prices stay. Saved when they change and when the page
// is left. A storage that refuses them (full, or off) costs only their
// keeping, and the player is told once, until a save succeeds again.
export class KeptPrices {
  constructor(game) {
    this.game = game;
    this.last = null;
    this.refused = false;
    this.onRefused = () => {};
    this.onKeptAgain = () => {};
  }

  current() {
    return reply(this.game, this.game._web_prices()).text();
  }

  // Prices an earlier visit kept, when they are prices; else the built-in ones.
  restore() {
    const store = storage();
    let text = null;
    try {
      text = store && store.getItem(PRICES);
    } catch (e) {
      text = null;
    }
    if (text) {
      const bytes = new TextEncoder().encode(text);
      const pointer = this.game._web_buffer(bytes.length);
      this.game.HEAPU8.set(bytes, pointer);
      if (!this.game._web_set_prices()) console.warn("the kept prices were not prices; the built-in ones are used");
    }
    this.last = this.current();
  }

  // The prices as they stand, when they changed since the last save; a
  // refused one is tried again at the next change and when the page is left.
  save() {
    const now = this.current();
    if (now === this.last) return;
    const store = storage();
    try {
      if (!store) throw new Error("no storage");
      store.setItem(PRICES, now);
    } catch (e) {
      if (this.refused) return;
      this.refused = true;
      this.onRefused();
      return;
    }
    this.last = now;
    if (this.refused) {
      this.refused = false;
      this.onKeptAgain();
    }
  }
}
