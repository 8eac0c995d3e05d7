// The page around the game's module: paints the control table on the canvas
// as the desktop window paints it, turns left presses into clicks, drives the
// timers from the page's clock, and shows the game-over box.
"use strict";

(() => {
  const FACES = ['"Furnace Song"', '"Furnace Kai"'];
  const canvas = document.getElementById("screen");
  const ctx = canvas.getContext("2d");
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
  // screen is denser than 1, else 1×. Files with the same content are one
  // download.
  const images = new Map();
  function picture(name) {
    let entry = images.get(name);
    if (entry) return entry;
    const files = site.files[name];
    const dense = ratio > 1 && files && files[1];
    const img = new Image();
    entry = { img, scale: dense ? 2 : 1, ready: null };
    entry.ready = new Promise((resolve) => {
      img.onload = resolve;
      img.onerror = () => {
        console.error("picture missing: " + name);
        resolve();
      };
    });
    if (files) img.src = "assets/" + (dense ? files[1] : files[0]);
    images.set(name, entry);
    return entry;
  }
  const loaded = (entry) => entry.img.complete && entry.img.naturalWidth > 0;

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

  function drawPicture(entry, x, y) {
    const w = entry.img.naturalWidth / entry.scale;
    const h = entry.img.naturalHeight / entry.scale;
    // Whole device pixels per picture pixel need no smoothing; other ratios do.
    const step = ratio / entry.scale;
    ctx.imageSmoothingEnabled = Math.abs(step - Math.round(step)) > 1e-6;
    ctx.imageSmoothingQuality = "high";
    ctx.drawImage(entry.img, x, y, w, h);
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

  async function main() {
    game = await createFurnace({ furnaceGlyphWidth: glyphWidth });
    table = json(game._web_table());
    document.title = table.title;
    sizeCanvas();
    start = performance.now();
    // The first frame waits for its own pictures and the faces, no more.
    const first = json(game._web_frame());
    await Promise.all([
      whenLoaded(first),
      document.fonts.load(fontOf(0, 12, true) + "", "中"),
      document.fonts.load(fontOf(1, 21, true) + "", "中"),
    ]);
    widths.clear();
    paint();
    schedule();
    canvas.addEventListener("mousedown", press);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    document.getElementById("box-ok").addEventListener("click", closeBox);
    document.getElementById("restart").addEventListener("click", restart);
    window.addEventListener("keydown", key);
    matchMedia("(resolution: " + ratio + "dppx)").addEventListener("change", () => {
      sizeCanvas();
      images.clear();
      queuePaint();
    });
    paintAdvisor();
    // The rest of the pictures, so that later frames never wait.
    for (const name of Object.keys(site.files)) picture(name);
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
