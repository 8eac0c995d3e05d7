// The site's pictures at the screen's ratio. On a screen denser than 1 the
// first frame is painted from the 1x pictures, which are a quarter of the
// bytes (or a lossy preview of a large one), and sharpened as the @2x ones
// arrive; pictures not on the first
// screen are fetched at the screen's ratio only. Each file is fetched once,
// and decoded away from the page's thread.
import { decodePng, premultiplied } from "./png.js";

// Pictures not on the screen yet load six at a time, as many as a browser
// fetches at once from one host: the page's thread is never long busy
// starting them, and a picture a frame wants goes ahead of them.
const AT_ONCE = 6;

let leaving = false;
addEventListener("pagehide", () => (leaving = true));
addEventListener("pageshow", () => (leaving = false));

export class Pictures {
  // `worker`: the file of the worker that decodes PNG pictures.
  constructor(files, worker) {
    this.files = files; // name -> [1x file, 2x file or null, lossy preview of the 1x file if any]
    this.worker = worker;
    this.ratio = 1;
    this.plain = new Map(); // name -> entry of the 1x file
    this.dense = new Map(); // name -> entry of the @2x file
    this.onSharper = () => {}; // an @2x picture arrived: paint again
    this.onLost = () => {}; // no copy of a picture came
    this.waiting = []; // entries of loadAll() not started yet
    this.running = 0;
    this.coming = 0; // files fetched or decoded now, however started
    this.allAsked = false; // loadAll() ran
    this.decoder = null;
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
    if (dense && dense.start) dense.start();
    if (dense && dense.source) return dense;
    const plain = this.plain.get(name);
    if (plain && plain.source) return plain;
    if (dense && !dense.failed) return dense;
    const entry = this.entry(this.plain, name, 0);
    if (entry.start) entry.start();
    return entry;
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

  // The pictures of the first frame: their 1x files, whatever the ratio;
  // where the @2x one will follow, the preview of the 1x one if it has one.
  whenFirstLoaded(names) {
    return Promise.all(
      names.map((n) => this.entry(this.plain, n, this.wantsDense(n) && this.files[n][2] ? 2 : 0).ready)
    );
  }

  whenLoaded(names) {
    return Promise.all(names.map((n) => this.get(n).ready));
  }

  // Every picture at the screen's ratio, so that later frames never wait for
  // one; each @2x file repaints the frame it sharpens.
  loadAll() {
    this.allAsked = true;
    for (const name of Object.keys(this.files)) {
      if (name === "icon.png") continue;
      if (!this.wantsDense(name)) {
        this.entry(this.plain, name, 0, true);
        continue;
      }
      this.entry(this.dense, name, 1, true);
    }
  }

  // A picture's entry, its loading started, or queued when `later`.
  entry(map, name, which, later = false) {
    let entry = map.get(name);
    if (entry) return entry;
    const files = this.files[name];
    const scale = which === 1 ? 2 : 1;
    entry = { source: null, width: 0, height: 0, scale, translucent: null, failed: false, ready: null, start: null };
    let resolveStart;
    const started = new Promise((resolve) => (resolveStart = resolve));
    const begin = () => {
      this.coming++;
      resolveStart();
    };
    // The file's bytes, then the picture decoded from them.
    const fetched = started.then(() => (files ? fetchFile("assets/" + files[which]) : Promise.reject(new Error("not in the site"))));
    entry.ready = fetched
      .then((body) => this.decode(body, files[which]))
      .then((picture) => Object.assign(entry, picture))
      .catch((e) => {
        // Fetches cut short by leaving the page (a reload, another tab
        // taking the game) are no loss to report.
        if (leaving) return;
        console.error(`picture ${name}: ${e}`);
        entry.failed = true;
        // A failed @2x file starts its 1x one at once.
        if (this.get(name).failed) this.onLost(name);
      });
    if (which === 1) entry.ready.then(() => entry.source && this.onSharper());
    // After the handlers above: a failed @2x file has started its 1x one.
    entry.ready.then(() => this.coming--);
    map.set(name, entry);
    entry.start = () => {
      entry.start = null;
      begin();
    };
    if (!later) {
      entry.start();
      return entry;
    }
    // Queued: counted while its file comes, however it was started.
    entry.start = () => {
      entry.start = null;
      this.waiting.splice(this.waiting.indexOf(entry), 1);
      this.running++;
      begin();
      fetched
        .catch(() => {})
        .then(() => {
          this.running--;
          this.next();
        });
    };
    this.waiting.push(entry);
    this.next();
    return entry;
  }

  // Every picture at the screen's ratio asked for, and each came or failed.
  settled() {
    return this.allAsked && this.coming === 0 && this.waiting.length === 0;
  }

  next() {
    while (this.running < AT_ONCE && this.waiting.length) this.waiting[0].start();
  }

  // A picture from its file's bytes: decoded by the browser off the page's
  // thread, ready to draw; a PNG file, a picture with an alpha channel, by
  // our own code, so that its colours are exactly the file's, in a worker.
  async decode(body, file) {
    if (!file.endsWith(".png")) {
      const source = await createImageBitmap(new Blob([body]));
      return { width: source.width, height: source.height, source };
    }
    if (this.decoder === null) this.decoder = startDecoder(this.worker);
    if (!this.decoder.worker) return decodeHere(body);
    const id = ++this.decoder.id;
    return new Promise((resolve, reject) => {
      this.decoder.asked.set(id, { body, resolve, reject });
      // A copy goes: should the worker not start, the bytes are still here.
      this.decoder.worker.postMessage({ id, body });
    });
  }
}

async function fetchFile(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(response.status + " " + url);
  return response.arrayBuffer();
}

// The worker that decodes PNG pictures; where none starts, they are decoded
// on the page's thread.
function startDecoder(file) {
  const decoder = { worker: null, asked: new Map(), id: 0 };
  try {
    decoder.worker = new Worker(file, { type: "module" });
  } catch (e) {
    console.warn(`pictures are decoded on the page's thread: ${e}`);
    return decoder;
  }
  decoder.worker.onmessage = ({ data }) => {
    const { resolve, reject } = decoder.asked.get(data.id);
    decoder.asked.delete(data.id);
    if (data.error) reject(new Error(data.error));
    else resolve({ width: data.width, height: data.height, translucent: data.translucent, source: data.source });
  };
  decoder.worker.onerror = (e) => {
    e.preventDefault();
    console.warn("pictures are decoded on the page's thread: the worker did not start");
    decoder.worker = null;
    for (const a of decoder.asked.values()) decodeHere(a.body).then(a.resolve, a.reject);
    decoder.asked.clear();
  };
  return decoder;
}

async function decodeHere(body) {
  const png = await decodePng(body);
  const translucent = premultiplied(png.rgba);
  const source = await createImageBitmap(new ImageData(png.rgba, png.width, png.height));
  return { width: png.width, height: png.height, translucent, source };
}
