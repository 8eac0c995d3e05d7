// The page around the game's module: paints the control table on the canvas
// as the desktop window paints it, turns left presses into clicks, drives the
// timers from the page's clock, and shows the game-over box.
"use strict";

(() => {
  const FACES = ['"Furnace Song"', '"Furnace Kai"'];
  const canvas = document.getElementById("screen");
  // Pictures with translucent pixels are blended here, pixel by pixel, and
  // that reads the canvas back.
  const ctx = canvas.getContext("2d", { willReadFrequently: true });
  const boxEl = document.getElementById("box");
  const endEl = document.getElementById("end");
  const advisorEl = document.getElementById("advisor");
  const site = JSON.parse(document.getElementById("pictures").textContent);

  let game = null; // the module
  let table = null; // the fixed part of the controls
  let start = 0; // page time at which the game's clock read 0
  let timer = 0;
  let painted = false;
  let paintQueued = false;
  let ratio = 1;
  let advisorWanted = true;

  const text = (ptr) => game.UTF8ToString(ptr);
  const json = (ptr) => JSON.parse(text(ptr));
  const now = () => performance.now() - start;

  // Pictures of the screen's ratio only: @2x where the site has it and the
  // screen is denser than 1, else 1×.
  const images = new Map();
  function picture(name) {
    let entry = images.get(name);
    if (entry) return entry;
    const files = site.files[name];
    const dense = ratio > 1 && files && files[1];
    entry = { source: null, width: 0, height: 0, scale: dense ? 2 : 1, translucent: null, ready: null };
    entry.ready = files
      ? load(entry, "assets/" + (dense ? files[1] : files[0])).catch((e) => console.error(`picture ${name}: ${e}`))
      : Promise.reject(new Error("no picture " + name)).catch((e) => console.error(e.message));
    images.set(name, entry);
    return entry;
  }
  const loaded = (entry) => entry.source !== null;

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

  // An 8-bit, non-interlaced PNG with or without alpha, as straight RGBA.
  async function decodePng(buffer) {
    const bytes = new Uint8Array(buffer);
    const view = new DataView(buffer);
    let width = 0;
    let height = 0;
    let type = 0;
    const idat = [];
    for (let at = 8; at < bytes.length; ) {
      const length = view.getUint32(at);
      const kind = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
      const body = bytes.subarray(at + 8, at + 8 + length);
      if (kind === "IHDR") {
        width = view.getUint32(at + 8);
        height = view.getUint32(at + 12);
        type = body[9];
        if (body[8] !== 8 || body[12] !== 0 || (type !== 2 && type !== 6)) throw new Error("unexpected PNG format");
      } else if (kind === "IDAT") {
        idat.push(body);
      }
      at += 12 + length;
    }
    const stream = new Blob(idat).stream().pipeThrough(new DecompressionStream("deflate"));
    const raw = new Uint8Array(await new Response(stream).arrayBuffer());
    const channels = type === 6 ? 4 : 3;
    const stride = width * channels;
    const rows = new Uint8Array(stride * height);
    for (let y = 0; y < height; y++) {
      const filter = raw[y * (stride + 1)];
      const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      const row = rows.subarray(y * stride, (y + 1) * stride);
      const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : new Uint8Array(stride);
      for (let i = 0; i < stride; i++) {
        const left = i >= channels ? row[i - channels] : 0;
        const up = prev[i];
        const corner = i >= channels ? prev[i - channels] : 0;
        let pred = 0;
        if (filter === 1) pred = left;
        else if (filter === 2) pred = up;
        else if (filter === 3) pred = (left + up) >> 1;
        else if (filter === 4) {
          const p = left + up - corner;
          const pa = Math.abs(p - left);
          const pb = Math.abs(p - up);
          const pc = Math.abs(p - corner);
          pred = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
        }
        row[i] = (src[i] + pred) & 0xff;
      }
    }
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let p = 0, q = 0; p < rows.length; p += channels, q += 4) {
      rgba[q] = rows[p];
      rgba[q + 1] = rows[p + 1];
      rgba[q + 2] = rows[p + 2];
      rgba[q + 3] = channels === 4 ? rows[p + 3] : 255;
    }
    return { width, height, rgba };
  }

  // Glyph widths, asked for by the module while it breaks labels into lines.
  const widths = new Map();
  function fontOf(face, px, bold) {
    return (bold ? "bold " : "") + px + "px " + FACES[face];
  }
  function glyphWidth(face, px, bold, glyph) {
    const key = face + "/" + px + "/" + bold + "/" + glyph;
    let w = widths.get(key);
    if (w === undefined) {
      ctx.font = fontOf(face, px, bold);
      w = ctx.measureText(glyph).width;
      widths.set(key, w);
    }
    return w;
  }

  function sizeCanvas() {
    ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(table.width * ratio);
    canvas.height = Math.round(table.height * ratio);
  }

  // The desktop blends a translucent pixel as Qt does: the picture's colour
  // premultiplied by its alpha, plus what lies beneath times (255 - alpha),
  // both rounded to the nearest whole value. A canvas rounds its own way, a
  // shade off here and there, so such pictures are blended here instead.
  const byteMul = (c, a) => {
    const t = c * a;
    return (t + (t >> 8) + 0x80) >> 8;
  };

  // The premultiplied pixels of a picture that has translucent ones, or null.
  function premultiplied(rgba) {
    let any = false;
    for (let i = 3; i < rgba.length && !any; i += 4) any = rgba[i] > 0 && rgba[i] < 255;
    if (!any) return null;
    const data = new Uint8Array(rgba.length);
    for (let i = 0; i < rgba.length; i += 4) {
      const a = rgba[i + 3];
      data[i] = byteMul(rgba[i], a);
      data[i + 1] = byteMul(rgba[i + 1], a);
      data[i + 2] = byteMul(rgba[i + 2], a);
      data[i + 3] = a;
    }
    return data;
  }

  function blendPicture(entry, x, y) {
    const w = entry.width;
    const h = entry.height;
    const left = Math.round(x * ratio);
    const top = Math.round(y * ratio);
    const under = ctx.getImageData(left, top, w, h);
    const d = under.data;
    const s = entry.translucent;
    for (let i = 0; i < s.length; i += 4) {
      const a = s[i + 3];
      if (a === 0) continue;
      const rest = 255 - a;
      d[i] = s[i] + byteMul(d[i], rest);
      d[i + 1] = s[i + 1] + byteMul(d[i + 1], rest);
      d[i + 2] = s[i + 2] + byteMul(d[i + 2], rest);
    }
    ctx.putImageData(under, left, top);
  }

  function drawPicture(entry, x, y) {
    if (entry.translucent && ratio === entry.scale) {
      blendPicture(entry, x, y);
      return;
    }
    const w = entry.width / entry.scale;
    const h = entry.height / entry.scale;
    // Whole device pixels per picture pixel need no smoothing; other ratios do.
    const step = ratio / entry.scale;
    ctx.imageSmoothingEnabled = Math.abs(step - Math.round(step)) > 1e-6;
    ctx.imageSmoothingQuality = "high";
    ctx.drawImage(entry.source, x, y, w, h);
  }

  function drawLabel(item) {
    const [, id, left, top, colour, lines] = item;
    const c = table.controls[id];
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, c.width, c.height);
    ctx.clip();
    ctx.font = fontOf(c.face, c.px, c.bold);
    ctx.fillStyle = colour;
    ctx.textBaseline = "alphabetic";
    const ascent = ctx.measureText("中").fontBoundingBoxAscent;
    // One em from line to line, as the desktop sets its labels.
    let baseline = top + ascent;
    for (const line of lines) {
      let x = left;
      if (c.centre) x += (c.width - ctx.measureText(line).width) / 2;
      ctx.fillText(line, x, baseline);
      baseline += c.px;
    }
    ctx.restore();
  }

  function paint() {
    paintQueued = false;
    const frame = json(game._web_frame());
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    let missing = false;
    const background = picture(table.background);
    if (loaded(background)) drawPicture(background, 0, 0);
    else missing = true;
    for (const item of frame) {
      if (item[0] === 1) {
        drawLabel(item);
        continue;
      }
      const entry = picture(table.controls[item[1]].asset);
      if (loaded(entry)) drawPicture(entry, item[2], item[3]);
      else missing = true;
    }
    if (missing) whenLoaded(frame).then(queuePaint);
    if (!painted) {
      painted = true;
      window.furnace.firstFrame = performance.now();
      document.documentElement.dataset.painted = "1";
    }
  }

  function queuePaint() {
    if (paintQueued) return;
    paintQueued = true;
    requestAnimationFrame(paint);
  }

  function whenLoaded(frame) {
    const names = [table.background];
    for (const item of frame) if (item[0] === 0) names.push(table.controls[item[1]].asset);
    return Promise.all(names.map((n) => picture(n).ready));
  }

  // Ticks due by now come first; then the next one is waited for.
  function catchUp() {
    if (!game || game._web_closed()) return;
    game._web_advance_to(now());
    changed();
  }

  function schedule() {
    clearTimeout(timer);
    if (game._web_closed()) return;
    const due = game._web_next_due();
    if (due < 0) return;
    timer = setTimeout(catchUp, Math.max(0, due - now()));
  }

  function changed() {
    queuePaint();
    paintAdvisor();
    schedule();
  }

  function press(event) {
    if (event.button !== 0 || !boxEl.hidden || !game) return;
    // The second press of a double-click does nothing: a double-click is one click.
    if (event.detail > 1 && event.detail % 2 === 0) return;
    event.preventDefault();
    const r = canvas.getBoundingClientRect();
    const x = ((event.clientX - r.left) * table.width) / r.width;
    const y = ((event.clientY - r.top) * table.height) / r.height;
    if (!game._web_closed()) game._web_advance_to(now());
    game._web_click(x, y);
    const box = json(game._web_take_box());
    changed();
    if (box) {
      // The window behind the box already shows what the click did.
      paint();
      showBox(box);
    }
  }

  function showBox(box) {
    document.getElementById("box-title").textContent = box.title;
    document.getElementById("box-text").textContent = box.text;
    boxEl.hidden = false;
    document.getElementById("box-ok").focus();
  }

  function closeBox() {
    boxEl.hidden = true;
    // The desktop program ends here; the page keeps the final state.
    if (game._web_closed()) {
      endEl.hidden = false;
      document.getElementById("restart").focus();
    }
  }

  function restart() {
    game._web_restart();
    start = performance.now();
    endEl.hidden = true;
    changed();
  }

  // The advisor's panel. Its rows come from the module; while it has none
  // the panel stays out of the way.
  function paintAdvisor() {
    const content = json(game._web_advisor());
    const rows = content.rows || [];
    advisorEl.replaceChildren(
      ...rows.map((row) => {
        const p = document.createElement("p");
        p.textContent = String(row);
        return p;
      })
    );
    advisorEl.hidden = !advisorWanted || rows.length === 0;
  }

  function key(event) {
    if (!boxEl.hidden && (event.key === "Enter" || event.key === "Escape")) {
      event.preventDefault();
      closeBox();
    } else if (event.key === "F2") {
      event.preventDefault();
      advisorWanted = !advisorWanted;
      paintAdvisor();
    }
  }

  // A move to a screen of another density repaints with its pictures.
  function watchRatio() {
    matchMedia(`(resolution: ${ratio}dppx)`).addEventListener(
      "change",
      () => {
        images.clear();
        sizeCanvas();
        loadAllPictures();
        queuePaint();
        watchRatio();
      },
      { once: true }
    );
  }

  // Every picture, fetched once the first frame is up, so that later frames
  // never wait for one.
  function loadAllPictures() {
    for (const name of Object.keys(site.files)) if (name !== "icon.png") picture(name);
  }

  async function main() {
    ratio = window.devicePixelRatio || 1;
    // Every frame needs the background; it need not wait for the module.
    picture("background.png");
    const faces = Promise.all([
      document.fonts.load(fontOf(0, 12, true), "中"),
      document.fonts.load(fontOf(1, 21, true), "中"),
    ]);
    game = await createFurnace({ furnaceGlyphWidth: glyphWidth });
    performance.mark("furnace-module");
    table = json(game._web_table());
    document.title = table.title;
    sizeCanvas();
    start = performance.now();
    await Promise.all([whenLoaded(json(game._web_frame())), faces]);
    performance.mark("furnace-assets");
    widths.clear();
    paint();
    schedule();
    canvas.addEventListener("mousedown", press);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    document.getElementById("box-ok").addEventListener("click", closeBox);
    document.getElementById("restart").addEventListener("click", restart);
    window.addEventListener("keydown", key);
    watchRatio();
    paintAdvisor();
    // The rest once the first frame is on the screen.
    requestAnimationFrame(() => {
      window.furnace.firstFrameShown = performance.now();
      setTimeout(loadAllPictures, 0);
    });
    window.furnace.ready = true;
  }

  // For the page's tests: the visible state, scripted draws, the draws
  // made, and a catch-up after the test has moved the clock.
  window.furnace = {
    ready: false,
    firstFrame: 0,
    catchUp: () => catchUp(),
    stateLines: () => json(game._web_state_lines()),
    script: (draws) => draws.forEach((u) => game._web_script_draw(u)),
    draws: () => json(game._web_draws()),
  };

  main().catch((e) => {
    console.error(e);
    document.documentElement.dataset.failed = String(e);
  });
})();
