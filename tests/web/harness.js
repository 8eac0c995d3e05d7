// What every browser test needs: the built site served as tools/web.sh
// serves it (src/web/serve.py on 127.0.0.1), Debian's Chromium headless
// with a fresh profile, and a page of the game at a device pixel ratio.
"use strict";

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const ROOT = path.resolve(__dirname, "../..");
const SITE = process.env.FURNACE_SITE || path.join(ROOT, "build/web");
const BROWSER = process.env.FURNACE_CHROMIUM || "/usr/bin/chromium";

// How long a test waits for what the page announces before it gives up.
// Never a wait in itself: on a busy machine (the build and the fuzzers
// beside two browsers) a load takes many times what it takes alone, and only
// a page that never announces it should fail.
const CEILING = 180000;

// Points of the game's window, in logical pixels.
const AT = {
  credit: [300, 250], // the welcome text
  sorcerer: [301, 316],
  firstPiece: [426, 100],
  secondPiece: [426, 140],
  process: [417, 489],
  processOnce: [372, 476], // 加工
  auto: [371, 506], // 自动加工
  cancel: [513, 506],
  punchingFurnace: [704, 276],
  punch: [372, 494],
  plus: [532, 391], // + of the boost items
  query: [519, 477], // the statistics window
};

// A file of the built site by its name in the sources: the build puts each
// file's digest in its name (main.js is served as main.0123456789.js).
// `named` matches a URL or path ending in it; `siteFile` is its path in
// the site.
function named(file) {
  const dot = file.lastIndexOf(".");
  const escape = (t) => t.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return new RegExp(`(^|/)${escape(file.slice(0, dot))}(\\.[0-9a-f]{10})?${escape(file.slice(dot))}$`);
}

function siteFile(file) {
  const dir = path.posix.dirname(file);
  const pattern = named(path.posix.basename(file));
  const found = fs.readdirSync(path.join(SITE, dir)).filter((n) => pattern.test(n));
  if (found.length !== 1) throw new Error(`${file} is ${found.length} files of the site: ${found}`);
  return dir === "." ? found[0] : `${dir}/${found[0]}`;
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(ROOT, "src/web/serve.py"), SITE, "0"], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/port (\d+)/);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill() });
    });
    server.stderr.resume(); // the request log
    server.on("exit", (code) => reject(new Error("serve.py ended: " + code)));
  });
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "furnace-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: BROWSER,
    headless: true,
    timeout: CEILING,
    protocolTimeout: CEILING,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      `--user-data-dir=${profile}`,
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the game at a pixel ratio, with a frozen clock when `clock` is
// given: performance.now() then reads what the test sets with
// page.setClock(ms), for the page and the module alike. Console errors and
// failed requests are collected in page.problems.
// Each page starts a new game unless `keep` is set: the session the last
// page kept in the browser's storage is dropped first, with any mark of a
// save the storage refused. With `clean` the page's first document finds
// nothing kept at all (no game, prices or place of the advisor), whatever
// earlier tests left; its reloads find what it kept. With `httpCache`
// false the browser's HTTP cache is bypassed. The site's service worker
// serves the page only with `worker` set: the site is served afresh to every
// other test. `intercept(request)` may answer a request itself (true when it
// did); the others go to the server. `requested`, an array, gets the URL of
// every request, the first page's included.
async function open(
  browser,
  url,
  {
    ratio = 1,
    clock = false,
    width = 1200,
    height = 700,
    keep = false,
    clean = false,
    touch = false,
    httpCache = true,
    worker = false,
    intercept = null,
    requested = null,
  } = {}
) {
  const page = await newPage(browser);
  if (intercept) {
    await page.setRequestInterception(true);
    page.on("request", (r) => intercept(r) || r.continue());
  }
  if (requested) page.on("request", (r) => requested.push(r.url()));
  if (!httpCache) await page.setCacheEnabled(false);
  await page.setBypassServiceWorker(!worker);
  if (!keep) {
    await page.evaluateOnNewDocument(() => {
      try {
        localStorage.removeItem("furnace-session");
        localStorage.removeItem("furnace-session-lost");
      } catch (e) {
        // A document with no storage of its own (about:blank) keeps nothing.
      }
    });
  }
  if (clean) {
    // Once a tab: its reloads keep what it kept. (Clearing the storage from
    // a page and reloading would not do: leaving, the page keeps its game.)
    await page.evaluateOnNewDocument(() => {
      try {
        if (sessionStorage.getItem("furnace-test-clean")) return;
        localStorage.clear();
        sessionStorage.setItem("furnace-test-clean", "1");
      } catch (e) {
        // A document with no storage of its own (about:blank) keeps nothing.
      }
    });
  }
  page.problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.problems.push("console: " + m.text());
  });
  page.on("pageerror", (e) => page.problems.push("page error: " + e.message));
  // A fetch cut short (net::ERR_ABORTED: the page reloaded or left) is no
  // failure of the site; a picture the page wanted and lost says so on the
  // console, which counts.
  page.on("requestfailed", (r) => {
    if ((r.failure() || {}).errorText !== "net::ERR_ABORTED") page.problems.push("request failed: " + r.url());
  });
  // Nothing is fetched from outside the site.
  page.on("request", (r) => {
    if (!r.url().startsWith(url) && !r.url().startsWith("data:")) page.problems.push("outside the site: " + r.url());
  });
  page.on("response", (r) => {
    if (r.status() >= 400) page.problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
  if (clock) {
    await page.evaluateOnNewDocument(() => {
      let t = 0;
      performance.now = () => t;
      window.__setClock = (ms) => {
        t = ms;
      };
    });
    page.setClock = (ms) => page.evaluate((v) => window.__setClock(v), ms);
  }
  await page.goto(url, { waitUntil: "load" });
  await ready(page);
  return page;
}

// A blank page of a browser or a context, that waits as long as a test may.
async function newPage(browser) {
  const page = await browser.newPage();
  page.setDefaultTimeout(CEILING);
  page.setDefaultNavigationTimeout(CEILING);
  return page;
}

// Waits until `fn` (run in the page, with `args`) holds.
function until(page, fn, ...args) {
  return page.waitForFunction(fn, { timeout: CEILING }, ...args);
}

// The game has painted its first frame and takes presses.
function ready(page) {
  return until(page, () => window.furnace && window.furnace.ready === true);
}

// Every picture the page asked for came or failed, and no frame waits to be
// painted (the page's hook): what the screen shows now stays.
function settled(page) {
  return until(page, () => window.furnace.settled && window.furnace.settled());
}

// A reload once the page has settled (it would cut its pictures short).
async function reload(page) {
  await settled(page);
  await page.reload({ waitUntil: "load" });
  await ready(page);
}

// The next animation frame has run, and the task after it: whatever a
// change before it queued is painted, and the session kept.
function frame(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
}

// The state lines of the game's window, the page's notices, and the
// advisor's panel as the next frame paints it.
const lines = (page) => page.evaluate(() => furnace.stateLines());
const notice = (page) => page.$eval("#notice", (e) => (e.hidden ? "" : e.textContent));
async function advisor(page) {
  await frame(page);
  return page.evaluate(() => furnace.advisor());
}

// A press on a button of the advisor's panel: the one labelled `which`, or
// the one `which(buttons)` picks.
async function pressAdvisor(page, which) {
  const panel = await advisor(page);
  const b = typeof which === "function" ? which(panel.buttons) : panel.buttons.find((x) => x.label === which);
  if (!b) throw new Error(`no such button on the panel: ${panel.buttons.map((x) => x.label)}`);
  const box = await (await page.$("#advisor-screen")).boundingBox();
  await page.mouse.click(box.x + b.x + b.w / 2, box.y + b.y + b.h / 2);
}

// Where a logical point of the window is on the page, wherever the camera
// shows it, and whether the game's box shows it.
async function pagePoint(page, x, y) {
  const r = await page.evaluate((x, y) => furnace.cssRect(x, y, 0, 0), x, y);
  const inside = r.left >= r.box.left && r.left < r.box.right && r.top >= r.box.top && r.top < r.box.bottom;
  return { x: r.left, y: r.top, inside };
}

// A tap at a logical point of the window. Where the camera shows a framed
// panel and not the point, the player first asks for the whole window (全图).
async function tap(page, x, y) {
  let p = await pagePoint(page, x, y);
  if (!p.inside) {
    await page.tap("#view-whole");
    p = await pagePoint(page, x, y);
  }
  await page.touchscreen.tap(p.x, p.y);
}

// A real left press and release at a logical point of the canvas.
async function click(page, x, y, clickCount = 1) {
  const p = await pagePoint(page, x, y);
  if (clickCount === 1) {
    await page.mouse.click(p.x, p.y);
    return;
  }
  // A double-click as the system sends it: two presses, the second counted 2.
  await page.mouse.move(p.x, p.y);
  for (let n = 1; n <= clickCount; n++) {
    await page.mouse.down({ clickCount: n });
    await page.mouse.up({ clickCount: n });
  }
}

// The middle of a button of the box that is up (确定 unless `label` says
// another), in the page's coordinates.
async function boxButton(page, label) {
  const buttons = await page.evaluate(() => furnace.box());
  const b = label ? buttons.find((x) => x.label === label) : buttons[0];
  if (!b) throw new Error("no box button " + (label || "确定"));
  return { x: b.x + b.w / 2, y: b.y + b.h / 2 };
}

// A click on a button of the box that is up.
async function pressBox(page, label) {
  const p = await boxButton(page, label);
  await page.mouse.click(p.x, p.y);
}

// Uniform draws in [0, 1) from a seeded generator, for scripting fair rolls.
function fairDraws(count, seed) {
  const out = [];
  let x = seed >>> 0;
  for (let i = 0; i < count; i++) {
    x = (Math.imul(x, 1664525) + 1013904223) >>> 0;
    out.push(x / 2 ** 32);
  }
  return out;
}

let failures = 0;
function check(ok, what) {
  if (ok) return;
  failures++;
  console.error("FAIL: " + what);
}
function failed() {
  return failures;
}

module.exports = {
  ROOT,
  SITE,
  CEILING,
  AT,
  named,
  siteFile,
  serve,
  launch,
  open,
  newPage,
  until,
  ready,
  settled,
  reload,
  frame,
  lines,
  notice,
  advisor,
  pressAdvisor,
  click,
  tap,
  pagePoint,
  boxButton,
  pressBox,
  fairDraws,
  check,
  failed,
};
