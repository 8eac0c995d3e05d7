// The site's pictures at the screen's ratio. On a screen denser than 1 the
// first frame is painted from the 1x pictures, which are a quarter of the
// bytes, and sharpened as the @2x ones arrive; pictures not on the first
// screen are fetched at the screen's ratio only. Each file is fetched once.
import { decodePng, premultiplied } from "./png.js";

export class Pictures {
  constructor(files) {
    this.files = files; // name -> [1x file, 2x file or null]
    this.ratio = 1;
    this.plain = new Map(); // name -> entry of the 1x file
    this.dense = new Map(); // name -> entry of the @2x file
    this.onSharper = () => {}; // an @2x picture arrived: paint again
    this.onLost = () => {}; // no copy of a picture came
  }

  setRatio(ratio) {
    this.ratio = ratio;
  }

  // Whether the screen's ratio takes the @2x file of a picture.
  wantsDense(name) {
    const files = this.files[name];
    return this.ratio > 1 && Boolean(files && files[1]);
  }

  // The sharpest picture loaded for the screen's ratio; until one is, the
  // entry that will be, its loading started. An @2x file that failed leaves
  // the 1x one; where both failed, the entry says so (`failed`).
  get(name) {
    const dense = this.wantsDense(name) ? this.entry(this.dense, name, 1) : null;
    if (dense && dense.source) return dense;
    const plain = this.plain.get(name);
    if (plain && plain.source) return plain;
    if (dense && !dense.failed) return dense;
    return this.entry(this.plain, name, 0);
  }

  loaded(name) {
    return this.get(name).source !== null;
  }

  // No copy of the picture can be had: a frame goes without it rather than
  // wait for it.
  lost(name) {
    return this.get(name).failed;
  }

  // Fetches again the pictures that failed.
  retry() {
    for (const map of [this.plain, this.dense]) {
      for (const [name, entry] of map) if (entry.failed) map.delete(name);
    }
  }

  // The pictures of the first frame: their 1x files, whatever the ratio.
  whenFirstLoaded(names) {
    return Promise.all(names.map((n) => this.entry(this.plain, n, 0).ready));
  }

  whenLoaded(names) {
    return Promise.all(names.map((n) => this.get(n).ready));
  }

  // Every picture at the screen's ratio, so that later frames never wait for
  // one; each @2x file repaints the frame it sharpens.
  loadAll() {
    for (const name of Object.keys(this.files)) {
      if (name === "icon.png") continue;
      if (!this.wantsDense(name)) {
        this.entry(this.plain, name, 0);
        continue;
      }
      this.entry(this.dense, name, 1);
    }
  }

  entry(map, name, which) {
    let entry = map.get(name);
    if (entry) return entry;
    const files = this.files[name];
    entry = { source: null, width: 0, height: 0, scale: which + 1, translucent: null, failed: false, ready: null };
    entry.ready = (files ? load(entry, "assets/" + files[which]) : Promise.reject(new Error("not in the site"))).catch((e) => {
      console.error(`picture ${name}: ${e}`);
      entry.failed = true;
      // A failed @2x file starts its 1x one at once.
      if (this.get(name).failed) this.onLost(name);
    });
    if (which === 1) entry.ready.then(() => entry.source && this.onSharper());
    map.set(name, entry);
    return entry;
  }
}

async function load(entry, url) {
  if (!url.endsWith(".png")) {
    const img = new Image();
    img.src = url;
    await img.decode();
    Object.assign(entry, { width: img.naturalWidth, height: img.naturalHeight, source: img });
    return;
  }
  // PNG files are the pictures with an alpha channel: decoded here, so that
  // their colours are exactly the file's.
  const response = await fetch(url);
  if (!response.ok) throw new Error(response.status + " " + url);
  const png = await decodePng(await response.arrayBuffer());
  entry.translucent = premultiplied(png.rgba);
  const source = await createImageBitmap(new ImageData(png.rgba, png.width, png.height));
  Object.assign(entry, { width: png.width, height: png.height, source });
}
