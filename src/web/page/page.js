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
  const advisorCanvas = document.getElementById("advisor-screen");
  const actx = advisorCanvas.getContext("2d");
  const site = JSON.parse(document.getElementById("pictures").textContent);

  let game = null; // the module
  let table = null; // the fixed part of the controls
  let start = 0; // page time at which the game's clock read 0
  let timer = 0;
  let painted = false;
  let paintQueued = false;
  let ratio = 1;
  // F2 flips it; the choice outlives the visit, as the desktop keeps it.
  let advisorWanted = readAdvisorWanted();
  let advisorShown = ""; // the content last painted, as the module wrote it
  let advisorHits = []; // the panel's buttons in the last painting
  let advisorText = []; // every text the last painting drew, in order
  let advisorMs = 0; // how long the module took for the last content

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

  // The window and the advisor in one animation frame, however many
  // changes came before it.
  function queuePaint() {
    if (paintQueued) return;
    paintQueued = true;
    requestAnimationFrame(() => {
      paintQueued = false;
      paint();
      paintAdvisor();
    });
  }

  function whenLoaded(frame) {
    const names = [table.background];
    for (const item of frame) if (item[0] === 0) names.push(table.controls[item[1]].asset);
    return Promise.all(names.map((n) => picture(n).ready));
  }

  // Ticks due by now come first; then the next one is waited for.
  function catchUp() {
    if (!game || game._web_closed()) return;
    if (game._web_advance_to(now())) changed();
    else schedule();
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

  // The advisor's panel, painted as the desktop's advisor window paints the
  // same content: a dark panel with a warm rim, the speed of auto runs at
  // the top, then the rows by their style. Sizes are the desktop's points
  // at 96 DPI (9 pt = 12 px).
  const PANEL = {
    margin: 14,
    chartHeight: 120,
    buttonHeight: 26,
    face: "rgb(22, 18, 26)",
    rim: "rgb(150, 96, 60)",
  };
  const SPEEDS = ["1×", "4×", "16×", "即时"]; // as web_set_speed numbers them

  const song = (px, bold = false) => fontOf(0, px, bold);

  function advisorLabel(text, x, y) {
    actx.fillText(text, x, y);
    advisorText.push(text);
  }

  // Text centred in a box vertically (and horizontally when asked), as Qt
  // centres a line: the font's ascent and descent in the middle.
  function boxedText(text, x, y, w, h, align) {
    const m = actx.measureText(text);
    const ascent = m.fontBoundingBoxAscent;
    const descent = m.fontBoundingBoxDescent;
    const baseline = y + (h - (ascent + descent)) / 2 + ascent;
    let left = x;
    if (align === "centre") left = x + (w - m.width) / 2;
    else if (align === "right") left = x + w - m.width;
    advisorLabel(text, left, baseline);
  }

  // A small button painted like the game's: a dark face, a warm rim, and a
  // lighter face when it is the one chosen.
  function advisorButton(x, y, w, h, text, chosen) {
    actx.beginPath();
    actx.roundRect(x + 0.5, y + 0.5, w - 1, h - 1, 4);
    actx.fillStyle = chosen ? "rgb(120, 70, 40)" : "rgb(48, 36, 40)";
    actx.fill();
    actx.lineWidth = 1;
    actx.strokeStyle = chosen ? "rgb(240, 200, 120)" : PANEL.rim;
    actx.stroke();
    actx.font = song(12, true);
    actx.fillStyle = chosen ? "rgb(255, 240, 200)" : "rgb(238, 237, 191)";
    boxedText(text, x, y, w, h, "centre");
  }

  function advisorChart(chart, left, right, y) {
    const box = { x: left, y: y + 4, w: right - left, h: PANEL.chartHeight - 28 };
    const bottom = box.y + box.h;
    actx.fillStyle = "rgb(34, 28, 38)";
    actx.fillRect(box.x, box.y, box.w, box.h);
    const bars = chart.bars;
    const tallest = bars.length ? Math.max(...bars) : 1;
    const span = bars.length * chart.barWidth;
    const barW = box.w / Math.max(1, bars.length);
    bars.forEach((chance, i) => {
      const h = tallest > 0 ? (chance / tallest) * (box.h - 4) : 0;
      const mine = chart.mark >= i * chart.barWidth && chart.mark < (i + 1) * chart.barWidth;
      actx.fillStyle = mine ? "rgb(247, 137, 137)" : "rgb(96, 124, 180)";
      actx.fillRect(box.x + i * barW + 0.5, bottom - h, Math.max(1, barW - 1), h);
    });
    actx.font = song(11);
    const clampX = (x, w) => Math.min(Math.max(x - w / 2, box.x), box.x + box.w - w);
    if (span > 0) {
      const mx = box.x + Math.min(1, chart.mark / span) * box.w;
      actx.strokeStyle = actx.fillStyle = "rgb(255, 220, 120)";
      actx.lineWidth = 1.5;
      actx.beginPath();
      actx.moveTo(mx, box.y);
      actx.lineTo(mx, bottom);
      actx.stroke();
      advisorLabel(chart.markLabel, clampX(mx, actx.measureText(chart.markLabel).width), box.y + 11);
    }
    actx.fillStyle = "rgb(165, 165, 150)";
    for (const [value, text] of chart.axis) {
      const lx = span > 0 ? box.x + (value / span) * box.w : box.x;
      advisorLabel(text, clampX(lx, actx.measureText(text).width), bottom + 14);
    }
  }

  // The rows from the top; returns the height they took.
  function advisorRows(content, width) {
    const left = PANEL.margin;
    const right = width - PANEL.margin;
    let y = 10;

    actx.font = song(12);
    actx.fillStyle = "rgb(232, 200, 96)";
    advisorLabel("自动加工速度", left, y + 15);
    SPEEDS.forEach((label, speed) => {
      const x = left + 92 + speed * 54;
      advisorButton(x, y, 48, 22, label, content.speed === speed);
      advisorHits.push({ label, x, y, w: 48, h: 22, act: () => game._web_set_speed(speed) });
    });
    y += 32;

    for (const row of content.rows) {
      actx.fillStyle = row.colour;
      switch (row.style) {
        case "heading":
          y += 6;
          actx.font = song(14, true);
          advisorLabel(row.text, left, y + 14);
          // A rule one whole pixel high, crisp at any ratio.
          actx.fillStyle = "rgb(110, 80, 60)";
          actx.fillRect(left, y + 19, right - left, 1);
          y += 24;
          break;
        case "subheading":
        case "normal":
          actx.font = song(12, row.style === "subheading");
          if (!row.figure) {
            // A sentence wraps; a label beside its figure keeps to one line.
            for (const line of row.lines || [row.text]) {
              advisorLabel(line, left, y + 12);
              y += 17;
            }
            break;
          }
          advisorLabel(row.text, left, y + 12);
          // A figure that would run into its label goes to the next line.
          if (actx.measureText(row.text).width + 8 + actx.measureText(row.figure).width > right - left) y += 17;
          if (row.style === "normal") actx.fillStyle = "rgb(255, 255, 255)";
          boxedText(row.figure, left, y, right - left, 16, "right");
          y += 17;
          break;
        case "figure":
          actx.font = song(15, true);
          boxedText(row.text, left, y, right - left, 22, "left");
          y += 24;
          break;
        case "note":
          actx.font = song(11);
          for (const line of row.lines || [row.text]) {
            advisorLabel(line, left, y + 11);
            y += 14;
          }
          break;
        case "chart":
          if (!content.chart) break;
          advisorChart(content.chart, left, right, y);
          y += PANEL.chartHeight;
          break;
        case "button": {
          if (content.suggested === null) break;
          const b = { label: "按建议放置", x: left, y: y + 2, w: 120, h: PANEL.buttonHeight - 4 };
          advisorButton(b.x, b.y, b.w, b.h, b.label, false);
          advisorHits.push({ ...b, act: () => game._web_place_suggested() });
          y += PANEL.buttonHeight;
          break;
        }
      }
    }
    return y;
  }

  // Repaints the panel when what it shows changed (or `force`); hidden,
  // it asks the module for nothing.
  function paintAdvisor(force = false) {
    advisorEl.hidden = !advisorWanted;
    if (!advisorWanted || !game) return;
    const asked = performance.now();
    const reply = text(game._web_advisor());
    advisorMs = performance.now() - asked;
    if (reply === advisorShown && !force) return;
    advisorShown = reply;
    const content = JSON.parse(reply);
    const width = content.width;
    // Painted once to measure, then again at the height it needs: never
    // shorter than the game's window, taller when the content is long.
    let height = Math.max(table.height, Math.round(advisorCanvas.height / ratio));
    for (let pass = 0; pass < 2; pass++) {
      if (advisorCanvas.width !== Math.round(width * ratio) || advisorCanvas.height !== Math.round(height * ratio)) {
        advisorCanvas.width = Math.round(width * ratio);
        advisorCanvas.height = Math.round(height * ratio);
        advisorCanvas.style.width = width + "px";
        advisorCanvas.style.height = height + "px";
      }
      actx.setTransform(ratio, 0, 0, ratio, 0, 0);
      actx.textBaseline = "alphabetic";
      actx.fillStyle = PANEL.face;
      actx.fillRect(0, 0, width, height);
      actx.strokeStyle = PANEL.rim;
      actx.lineWidth = 2;
      actx.strokeRect(1, 1, width - 2, height - 2);
      advisorHits = [];
      advisorText = [];
      const need = Math.max(table.height, Math.ceil(advisorRows(content, width) + 12));
      if (need === height) break;
      height = need;
    }
    advisorCanvas.textContent = advisorText.join("\n");
  }

  // A left press on one of the advisor's buttons acts on the game as the
  // canvas's clicks do: ticks due by now first, then the action.
  function pressAdvisor(event) {
    if (event.button !== 0 || !boxEl.hidden || !game || game._web_closed()) return;
    if (event.detail > 1 && event.detail % 2 === 0) return;
    event.preventDefault();
    const r = advisorCanvas.getBoundingClientRect();
    const x = event.clientX - r.left;
    const y = event.clientY - r.top;
    const hit = advisorHits.find((b) => x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h);
    if (!hit) return;
    game._web_advance_to(now());
    hit.act();
    changed();
  }

  function readAdvisorWanted() {
    try {
      return localStorage.getItem("furnace-advisor") !== "hidden";
    } catch (e) {
      return true;
    }
  }

  function key(event) {
    if (!boxEl.hidden && (event.key === "Enter" || event.key === "Escape")) {
      event.preventDefault();
      closeBox();
    } else if (event.key === "F2") {
      event.preventDefault();
      advisorWanted = !advisorWanted;
      try {
        localStorage.setItem("furnace-advisor", advisorWanted ? "shown" : "hidden");
      } catch (e) {
        // Storage may be off (a private window): the choice lasts this visit.
      }
      paintAdvisor(true);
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
        advisorShown = "";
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
    advisorCanvas.addEventListener("mousedown", pressAdvisor);
    advisorCanvas.addEventListener("contextmenu", (e) => e.preventDefault());
    document.getElementById("box-ok").addEventListener("click", closeBox);
    document.getElementById("restart").addEventListener("click", restart);
    window.addEventListener("keydown", key);
    watchRatio();
    paintAdvisor();
    // The rest once the first frame is on the screen.
    requestAnimationFrame(() => {
      window.furnace.firstFrameShown = performance.now();
      setTimeout(loadAllPictures, 0);
      setTimeout(() => game._web_warm_up(), 0);
    });
    window.furnace.ready = true;
  }

  // For the page's tests: the visible state, scripted draws, the draws
  // made, a catch-up after the test has moved the clock, and what the
  // advisor's panel painted (its texts, and its buttons in the panel's
  // CSS pixels, and how long the module took for the content).
  window.furnace = {
    ready: false,
    firstFrame: 0,
    catchUp: () => catchUp(),
    advisor: () => ({
      shown: !advisorEl.hidden,
      text: [...advisorText],
      buttons: advisorHits.map(({ label, x, y, w, h }) => ({ label, x, y, w, h })),
      ms: advisorMs,
    }),
    stateLines: () => json(game._web_state_lines()),
    script: (draws) => draws.forEach((u) => game._web_script_draw(u)),
    draws: () => json(game._web_draws()),
  };

  main().catch((e) => {
    console.error(e);
    document.documentElement.dataset.failed = String(e);
  });
})();
