// The site's pictures at the screen's ratio: @2x where the site has it and
// the screen is denser than 1, else 1x. Each is fetched once.
import { decodePng, premultiplied } from "./png.js";

export class Pictures {
  constructor(files) {
    this.files = files; // name -> [1x file, 2x file or null]
    this.ratio = 1;
    this.entries = new Map();
  }

  // A new ratio forgets the pictures of the old one.
  setRatio(ratio) {
    if (ratio === this.ratio) return;
    this.ratio = ratio;
    this.entries.clear();
  }

  get(name) {
    let entry = this.entries.get(name);
    if (entry) return entry;
    const files = this.files[name];
    const dense = this.ratio > 1 && files && files[1];
    entry = { source: null, width: 0, height: 0, scale: dense ? 2 : 1, translucent: null, ready: null };
    entry.ready = files
      ? load(entry, "assets/" + (dense ? files[1] : files[0])).catch((e) => console.error(`picture ${name}: ${e}`))
      : Promise.reject(new Error("no picture " + name)).catch((e) => console.error(e.message));
    this.entries.set(name, entry);
    return entry;
  }

  loaded(name) {
    return this.get(name).source !== null;
  }

  whenLoaded(names) {
    return Promise.all(names.map((n) => this.get(n).ready));
  }

  // Every picture, so that later frames never wait for one.
  loadAll() {
    for (const name of Object.keys(this.files)) if (name !== "icon.png") this.get(name);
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
