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
// save the storage refused. With `httpCache`
// false the browser's HTTP cache is bypassed. The site's service worker
// serves the page only with `worker` set: the site is served afresh to every
// other test. `intercept(request)` may answer a request itself (true when it
// did); the others go to the server.
async function open(
  browser,
  url,
  {
    ratio = 1,
    clock = false,
    width = 1200,
    height = 700,
    keep = false,
    touch = false,
    httpCache = true,
    worker = false,
    intercept = null,
  } = {}
) {
  const page = await browser.newPage();
  if (intercept) {
    await page.setRequestInterception(true);
    page.on("request", (r) => intercept(r) || r.continue());
  }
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
  await page.waitForFunction(() => window.furnace && window.furnace.ready === true, { timeout: 30000 });
  return page;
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

module.exports = { ROOT, SITE, named, siteFile, serve, launch, open, click, tap, pagePoint, boxButton, pressBox, fairDraws, check, failed };
