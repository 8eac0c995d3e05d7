// What a first visit costs, in headless Chromium against the site as
// tools/web.sh serves it: bytes transferred (the page, the module, the faces
// and every picture the page fetches, at device pixel ratio 1) and the time
// from navigation to the first painted frame of the game. Then, with the
// page loaded, how long the advisor's content takes when the first piece is
// chosen (its heaviest figures: every distribution from +0).
//   node tests/web/measure.js [loads]
// Every load starts with an empty cache (a fresh browser context).
"use strict";

const h = require("./harness");

async function firstVisit(browser, url, ratio) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1200, height: 700, deviceScaleFactor: ratio });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  const urls = new Map();
  const bytes = new Map();
  cdp.on("Network.requestWillBeSent", (e) => urls.set(e.requestId, e.request.url));
  cdp.on("Network.loadingFinished", (e) => bytes.set(e.requestId, e.encodedDataLength));
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.furnace && window.furnace.ready === true);
  // The rest of the pictures come after the first frame; wait for all of them.
  await page.waitForNetworkIdle({ idleTime: 300 });
  const timing = await page.evaluate(() => ({
    firstFrame: window.furnace.firstFrame,
    shown: window.furnace.firstFrameShown,
    firstContentfulPaint: (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime,
    module: performance.getEntriesByName("furnace-module")[0].startTime,
    assets: performance.getEntriesByName("furnace-assets")[0].startTime,
    domContentLoaded: performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd,
  }));
  for (const [x, y] of [[300, 250], [301, 316], [426, 100]]) await h.click(page, x, y);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
  timing.advisor = await page.evaluate(() => window.furnace.advisor().ms);
  const files = [];
  for (const [id, u] of urls) files.push({ url: u.replace(url, ""), bytes: bytes.get(id) || 0 });
  await context.close();
  return { timing, files };
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

(async () => {
  const loads = Number(process.argv[2] || 5);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const runs = [];
    for (let i = 0; i < loads; i++) runs.push(await firstVisit(browser, server.url, 1));
    const { files } = runs[0];
    const total = files.reduce((s, f) => s + f.bytes, 0);
    const sum = (test) => files.filter((f) => test(f.url)).reduce((s, f) => s + f.bytes, 0);
    const kb = (n) => (n / 1024).toFixed(1).padStart(8) + " KiB";
    console.log(`first visit at pixel ratio 1: ${files.length} requests, ${kb(total)} (${total} bytes)`);
    console.log(`  module   .wasm ${kb(sum((u) => u.endsWith(".wasm")))}   .js ${kb(sum((u) => u === "furnace.js"))}`);
    console.log(`  page     ${kb(sum((u) => /^(|index\.html|page\.js|style\.css|icon\.png)$/.test(u)))}`);
    console.log(`  faces    ${kb(sum((u) => u.startsWith("fonts/")))}`);
    console.log(`  pictures ${kb(sum((u) => u.startsWith("assets/")))}`);
    const dense = files.filter((f) => f.url.includes("@2x"));
    console.log(`  pictures at 2x fetched: ${dense.length}`);
    const frames = runs.map((r) => r.timing.firstFrame);
    const fcp = runs.map((r) => r.timing.firstContentfulPaint);
    console.log(`navigation to the first painted frame, ${loads} loads: median ${median(frames).toFixed(0)} ms` +
      ` (${frames.map((t) => t.toFixed(0)).join(", ")})`);
    const part = (k) => median(runs.map((r) => r.timing[k])).toFixed(0);
    console.log(`  of which: page parsed ${part("domContentLoaded")} ms, module ready ${part("module")} ms,` +
      ` faces and first pictures ${part("assets")} ms`);
    console.log(`  the frame on the screen (next animation frame): median ${part("shown")} ms`);
    console.log(`first contentful paint (Chromium's own): median ${median(fcp).toFixed(0)} ms`);
    const advisor = runs.map((r) => r.timing.advisor);
    console.log(`the advisor's content for the first piece chosen: median ${median(advisor).toFixed(1)} ms` +
      ` (${advisor.map((t) => t.toFixed(1)).join(", ")})`);
  } finally {
    await browser.close();
    server.stop();
  }
})();
