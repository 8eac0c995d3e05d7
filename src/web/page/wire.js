// The module's replies, read from its memory: little-endian numbers and
// length-prefixed UTF-8, as src/web/encode.cpp writes them.

const utf8 = new TextDecoder();

export class Reader {
  constructor(bytes) {
    this.bytes = bytes;
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.at = 0;
  }
  get size() {
    return this.bytes.length;
  }
  u8() {
    return this.bytes[this.at++];
  }
  f64() {
    const v = this.view.getFloat64(this.at, true);
    this.at += 8;
    return v;
  }
  text() {
    const n = this.f64();
    const s = utf8.decode(this.bytes.subarray(this.at, this.at + n));
    this.at += n;
    return s;
  }
  rgb() {
    return `rgb(${this.u8()}, ${this.u8()}, ${this.u8()})`;
  }
  // A reply read short or past its end means the two sides disagree on its
  // layout (a field added on one side only): said at once, not misread.
  end() {
    if (this.at !== this.bytes.length) throw new Error(`a reply of ${this.bytes.length} bytes was read to byte ${this.at}`);
  }
}

// The reply of a call that returned a pointer, copied out of the module's
// memory (which a later call may move).
export function reply(game, pointer) {
  const size = game._web_reply_size();
  return new Reader(game.HEAPU8.slice(pointer, pointer + size));
}

// The numbers the module and the page pass to each other, by group and
// name as web_numbers() gives them: { kind: { picture: 0, ... }, action: ... }.
export function readNumbers(r) {
  const numbers = {};
  for (let n = r.f64(); n > 0; n--) {
    const group = r.text();
    const name = r.text();
    (numbers[group] ||= {})[name] = r.f64();
  }
  return numbers;
}

// The draw operations' kinds by the module's numbers, once it has said them.
let KIND = [];

export function learnKinds(kinds) {
  KIND = [];
  for (const [name, n] of Object.entries(kinds)) KIND[n] = name;
}

// A draw list (src/session/draw.h), every operation with all its fields.

export function readOps(r) {
  const ops = [];
  for (let n = r.f64(); n > 0; n--) {
    const op = { kind: KIND[r.u8()] };
    op.x = r.f64();
    op.y = r.f64();
    op.x2 = r.f64();
    op.y2 = r.f64();
    op.box = { x: r.f64(), y: r.f64(), w: r.f64(), h: r.f64() };
    op.colour = r.rgb();
    op.rim = r.rgb();
    op.ink = r.rgb();
    op.width = r.f64();
    op.face = r.u8();
    op.px = r.f64();
    op.bold = r.u8() === 1;
    op.outlined = r.u8() === 1;
    op.action = r.u8();
    op.chosen = r.u8() === 1;
    op.disabled = r.u8() === 1;
    op.text = r.text();
    op.asset = r.text();
    ops.push(op);
  }
  r.end();
  return ops;
}

export function readTexts(r) {
  const texts = [];
  for (let n = r.f64(); n > 0; n--) texts.push(r.text());
  r.end();
  return texts;
}

// A box the module laid out: its size and its draw list, 确定 its first button.
export function readBox(r) {
  const width = r.f64();
  const height = r.f64();
  return { width, height, ops: readOps(r) };
}
