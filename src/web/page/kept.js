// The session kept in the browser's storage, so that a reload, a swipe back
// or a closed tab costs the player nothing: saved after every change that
// matters and when the page is hidden, restored on the next visit exactly as
// it was. The saved layout is versioned by the module, not by the build; a
// saved session it refuses is dropped with a notice, never half applied.

import { reply } from "./wire.js";

const KEY = "furnace-session";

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
    return null; // storage may be off (a private window): nothing is kept
  }
}

export class KeptSession {
  constructor(game) {
    this.game = game;
    this.last = null;
  }

  // Puts the kept session back; null when there was none, else whether it was
  // taken, with the reason when it was not.
  restore(now) {
    const store = storage();
    const text = store && store.getItem(KEY);
    if (!text) return null;
    let bytes;
    try {
      bytes = fromBase64(text);
    } catch (e) {
      store.removeItem(KEY);
      return { restored: false, why: "not base64" };
    }
    // The buffer first: making room may move the module's memory.
    const pointer = this.game._web_buffer(bytes.length);
    this.game.HEAPU8.set(bytes, pointer);
    const r = reply(this.game, this.game._web_restore(now));
    const restored = r.u8() === 1;
    const why = r.text();
    if (restored) this.last = text;
    else store.removeItem(KEY);
    return { restored, why };
  }

  // Keeps the session as it stands; once the game is over there is nothing to keep.
  save() {
    const store = storage();
    if (!store) return;
    const pointer = this.game._web_save();
    const bytes = this.game.HEAPU8.slice(pointer, pointer + this.game._web_reply_size());
    const text = bytes.length ? toBase64(bytes) : null;
    if (text === this.last) return;
    this.last = text;
    try {
      if (text) store.setItem(KEY, text);
      else store.removeItem(KEY);
    } catch (e) {
      // A full storage keeps the last session that fitted.
    }
  }
}
