// A site that cannot load says so in the game's look, and 重试 works once the
// file is back: the module's wasm missing, the wasm cut short, a module of
// the page missing or blocked, each in a browser context of its own; a face
// that does not come does not stop the game; a picture that fails after the
// first screen is said once and not waited for in a loop; a reply of the
// module not read to its last byte fails loudly; and the service worker and
// the server answer odd requests as they answer any other.
"use strict";

const http = require("node:http");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const h = require("./harness");

const { AT, frame, notice } = h;

async function broken(browser, url, file, respond) {
  const context = await browser.createBrowserContext();
  const page = await h.newPage(context);
  await page.setViewport({ width: 1200, height: 700 });
  await page.setRequestInterception(true);
  let broken = true;
  page.on("request", (r) => {
    if (broken && h.named(file).test(r.url())) respond(r);
    else r.continue();
  });
  await page.goto(url, { waitUntil: "load" });
  await h.until(page, () => !document.getElementById("failed").hidden);
  return { context, page, mend: () => (broken = false) };
}

// The punching furnace's panel answered 404 after the first screen, on a
// screen that takes @2x pictures: the 1x copy stands in for a dead @2x one;
// with both dead the window goes on without the panel, says so once with
// 重试, and asks for next to no animation frames while nothing changes.
async function lostPicture(browser, url) {
  const cases = [
    ["only the @2x copy missing", ["dkjm@2x.webp"]],
    ["both copies missing", ["dkjm.webp", "dkjm@2x.webp"]],
  ];
  for (const [what, files] of cases) {
    const context = await browser.createBrowserContext();
    let dead = true;
    const page = await h.open(context, url, {
      ratio: 2,
      intercept: (r) => {
        if (!dead || !files.some((f) => h.named(f).test(r.url()))) return false;
        r.respond({ status: 404, body: "" });
        return true;
      },
    });
    for (const p of [AT.credit, AT.sorcerer, AT.firstPiece, AT.punchingFurnace]) await h.click(page, ...p);
    await h.settled(page);
    const picture = await page.evaluate(() => furnace.picture("dkjm.png"));
    if (files.length === 1) {
      h.check(picture.loaded && picture.scale === 1, `${what}: the 1x copy is drawn: ${JSON.stringify(picture)}`);
      h.check((await notice(page)) === "", `${what}: nothing to say`);
      await context.close();
      continue;
    }
    h.check(!picture.loaded && picture.failed, `${what}: the picture is known to be lost: ${JSON.stringify(picture)}`);
    h.check((await notice(page)).startsWith("部分图片没有加载"), `${what}: a notice says so: ${await notice(page)}`);
    h.check((await page.$$("#notice p")).length === 1, `${what}: said once`);
    // Every animation frame the page asks for while the browser paints 120
    // with nothing changing: a page that waits for the lost picture in a
    // loop asks for one at each.
    const frames = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const ask = window.requestAnimationFrame;
          let asked = 0;
          window.requestAnimationFrame = (f) => {
            asked++;
            return ask.call(window, f);
          };
          let left = 120;
          const count = () => {
            if (--left > 0) return ask.call(window, count);
            window.requestAnimationFrame = ask;
            resolve(asked);
          };
          ask.call(window, count);
        })
    );
    h.check(frames <= 3, `${what}: ${frames} animation frames asked for in 120 with nothing changing`);
    dead = false;
    await page.click("#notice button");
    // The retry's frame asks for the picture again; then it comes.
    await frame(page);
    await h.settled(page);
    const back = await page.evaluate(() => furnace.picture("dkjm.png"));
    h.check(back.loaded && back.scale === 2, `${what}: 重试 brings the picture once it is there: ${JSON.stringify(back)}`);
    h.check((await notice(page)) === "", `${what}: and the notice goes`);
    await context.close();
  }
}

// A reply read short or past its end throws: a field added on one side only
// is never misread in silence. The module's own replies, changed by a byte.
async function wholeReplies(browser, url) {
  const page = await h.open(browser, url);
  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(page, ...p);
  const paint = await page.evaluate(() => furnace.replyBytes("paint"));
  const lines = await page.evaluate(() => furnace.replyBytes("state_lines"));
  await page.close();
  const { Reader, readOps, readTexts } = await import(pathToFileURL(path.join(h.ROOT, "src/web/page/wire.js")));
  // The first number of both replies counts what follows.
  const counted = (bytes, delta) => {
    const copy = Uint8Array.from(bytes);
    const view = new DataView(copy.buffer);
    view.setFloat64(0, view.getFloat64(0, true) + delta, true);
    return copy;
  };
  const cases = [
    ["a paint list as the module wrote it", readOps, paint, true],
    ["a paint list with a byte more", readOps, [...paint, 0], false],
    ["a paint list a byte short", readOps, paint.slice(0, -1), false],
    ["a paint list that counts one operation fewer", readOps, counted(paint, -1), false],
    ["state lines as the module wrote them", readTexts, lines, true],
    ["state lines with a byte more", readTexts, [...lines, 0], false],
  ];
  for (const [what, read, bytes, whole] of cases) {
    let error = null;
    try {
      read(new Reader(Uint8Array.from(bytes)));
    } catch (e) {
      error = e;
    }
    h.check(whole ? error === null : error !== null, `${what}: ${whole ? "read" : "throws"} (${error})`);
  }
}

// Names that are an object's own (constructor, toString) and a malformed
// escape are no files of the site: the worker leaves them to the server,
// which answers 404, and throws nothing. The server sends gzip only to a
// browser that takes it.
async function oddRequests(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const first = await h.open(context, url, { worker: true });
    await first.waitForFunction(
      async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return Boolean(r && r.active && r.active.state === "activated");
      },
      { timeout: h.CEILING, polling: 100 }
    );
    const target = await context.waitForTarget((t) => t.type() === "service_worker", { timeout: h.CEILING });
    const worker = await target.createCDPSession();
    const thrown = [];
    worker.on("Runtime.exceptionThrown", (e) => thrown.push(e.exceptionDetails.exception?.description || e.exceptionDetails.text));
    await worker.send("Runtime.enable");
    const page = await h.open(context, url, { worker: true });
    h.check(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the worker serves the page");
    for (const name of ["constructor", "toString", "__proto__", "%E0%A4%A", "no-such-file.js"]) {
      const status = await page.evaluate((n) => fetch(n, { cache: "no-store" }).then((r) => r.status), name);
      h.check(status === 404, `${name}: answered ${status}`);
    }
    h.check(thrown.length === 0, "the worker threw nothing: " + thrown.join("; "));
    await worker.detach();
  } finally {
    await context.close();
  }
  const cases = [
    ["gzip, deflate, br", "gzip"],
    ["gzip;q=0", undefined],
    ["gzip;q=0, *", undefined],
    ["identity", undefined],
    ["*", "gzip"],
    ["br;q=1, gzip;q=0.5", "gzip"],
  ];
  for (const [accepts, sent] of cases) {
    const encoding = await new Promise((resolve, reject) =>
      http
        .get(url + h.siteFile("main.js"), { headers: { "Accept-Encoding": accepts } }, (r) => {
          r.resume();
          resolve(r.headers["content-encoding"]);
        })
        .on("error", reject)
    );
    h.check(encoding === sent, `Accept-Encoding ${accepts}: sent ${encoding || "plain"}`);
  }
}

module.exports = async function failure({ browser, url }) {
  await lostPicture(browser, url);
  await wholeReplies(browser, url);
  await oddRequests(browser, url);
  const wasm = require("node:fs").readFileSync(require("node:path").join(h.SITE, h.siteFile("furnace.wasm")));
  const size = wasm.length;
  const cases = [
    ["furnace.wasm missing", "furnace.wasm", (r) => r.respond({ status: 404, body: "not found" })],
    [
      "furnace.wasm cut short",
      "furnace.wasm",
      (r) => r.respond({ status: 200, contentType: "application/wasm", body: wasm.subarray(0, Math.floor(size / 3)) }),
    ],
    ["furnace.js missing", "furnace.js", (r) => r.respond({ status: 404, body: "not found" })],
    ["the page's script missing", "main.js", (r) => r.respond({ status: 404, body: "not found" })],
    ["the page's main module blocked", "main.js", (r) => r.abort("blockedbyclient")],
    ["the background missing", "background.webp", (r) => r.respond({ status: 404, body: "not found" })],
  ];
  for (const [what, file, respond] of cases) {
    const { context, page, mend } = await broken(browser, url, file, respond);
    const title = await page.$eval("#failed-title", (e) => e.textContent);
    h.check(title === "加载失败", `${what}: the page says it failed`);
    h.check((await page.title()) === "Kelvra加工打孔模拟器1.3", `${what}: the title is there all the same`);
    mend();
    await page.click("#retry");
    await h.ready(page);
    h.check(await page.$eval("#failed", (e) => e.hidden), `${what}: 重试 loads the game once the file is back`);
    await context.close();
  }

  // Without the Song face the game plays in the system's.
  const { context, page } = await (async () => {
    const c = await browser.createBrowserContext();
    const p = await h.newPage(c);
    await p.setViewport({ width: 1200, height: 700 });
    await p.setRequestInterception(true);
    p.on("request", (r) => (h.named("song.woff2").test(r.url()) ? r.respond({ status: 404, body: "" }) : r.continue()));
    const warnings = [];
    p.on("console", (m) => ["warn", "warning"].includes(m.type()) && warnings.push(m.text()));
    p.warnings = warnings;
    await p.goto(url, { waitUntil: "load" });
    await h.ready(p);
    return { context: c, page: p };
  })();
  h.check(page.warnings.some((w) => w.includes("did not load")), "a missing face is warned of in the console");
  const p = await h.pagePoint(page, 300, 250);
  await page.mouse.click(p.x, p.y);
  h.check((await page.evaluate(() => furnace.stateLines())).some((l) => l.startsWith("zhiye(1)")), "and the game plays");
  await context.close();
};
