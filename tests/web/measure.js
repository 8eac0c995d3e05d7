// What a first visit costs, in headless Chromium against the site as
// tools/web.sh serves it (uncompressed), each load with an empty cache (a
// fresh browser context), in two profiles:
// - desktop: a 1200x700 window at pixel ratio 1 on this machine's own link;
// - phone: 390x844 at pixel ratio 3 with touch, on a throttled link (40 ms
//   round trip, 10 Mbit/s down, 5 up);
// - phone-cpu: the phone with its processor as a phone's, four times slower
//   than this machine's.
// For each: the time from navigation to the first painted frame of the game,
// the bytes transferred and the requests made before it and in all, the
// longest task on the page's main thread and the layout shift until the load
// settles, and, with
// the page loaded, how long the advisor's content takes when the first piece
// is chosen (its heaviest figures: every distribution from +0).
// With `waterfall` after the loads: each request of the median load until
// its first frame, when it started and ended and what it weighed, and the
// main-thread tasks over 50 ms among them.
//   node tests/web/measure.js [desktop|phone|phone-cpu|both|all] [loads] [waterfall]
"use strict";

const h = require("./harness");

const PROFILES = {
  desktop: { width: 1200, height: 700, ratio: 1, touch: false, network: null, loads: 5 },
  phone: {
    width: 390,
    height: 844,
    ratio: 3,
    touch: true,
    network: { latency: 40, downloadThroughput: (10e6 / 8) | 0, uploadThroughput: (5e6 / 8) | 0 },
    loads: 7,
  },
};
PROFILES["phone-cpu"] = { ...PROFILES.phone, cpu: 4, loads: 5 };

async function firstVisit(browser, url, profile) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({
    width: profile.width,
    height: profile.height,
    deviceScaleFactor: profile.ratio,
    isMobile: profile.touch,
    hasTouch: profile.touch,
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (profile.network) await cdp.send("Network.emulateNetworkConditions", { offline: false, ...profile.network });
  if (profile.cpu) await cdp.send("Emulation.setCPUThrottlingRate", { rate: profile.cpu });
  // Every task over 50 ms from the page's first script on.
  await page.evaluateOnNewDocument(() => {
    window.__longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__longTasks.push({ start: e.startTime, ms: e.duration });
    }).observe({ type: "longtask", buffered: true });
    window.__shift = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.__shift += e.value;
    }).observe({ type: "layout-shift", buffered: true });
  });
  const urls = new Map();
  const bytes = new Map();
  cdp.on("Network.requestWillBeSent", (e) => urls.set(e.requestId, e.request.url));
  cdp.on("Network.loadingFinished", (e) => bytes.set(e.requestId, e.encodedDataLength));
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.furnace && window.furnace.ready === true);
  // The rest of the pictures come after the first frame; wait for all of them.
  await page.waitForNetworkIdle({ idleTime: 500 });
  const timing = await page.evaluate(() => {
    const firstFrame = window.furnace.firstFrame;
    // What had come by the first frame, as the page's own clock saw it.
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    const came = entries.filter((e) => e.responseEnd <= firstFrame);
    const longest = window.__longTasks.reduce((a, t) => (t.ms > a.ms ? t : a), { start: 0, ms: 0 });
    return {
      firstFrame,
      before: came.reduce((s, e) => s + e.transferSize, 0),
      requests: came.length,
      longest: longest.ms,
      longestAt: longest.start,
      shift: window.__shift,
      tasks: window.__longTasks,
      waterfall: entries
        .filter((e) => e.startTime <= firstFrame)
        .map((e) => ({ url: e.name, start: e.startTime, end: e.responseEnd, bytes: e.transferSize })),
      shown: window.furnace.firstFrameShown,
      firstContentfulPaint: (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime,
      module: performance.getEntriesByName("furnace-module")[0].startTime,
      assets: performance.getEntriesByName("furnace-assets")[0].startTime,
      domContentLoaded: performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd,
    };
  });
  if (profile.network) await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  if (profile.cpu) await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const press = profile.touch ? h.tap : h.click;
  for (const [x, y] of [[300, 250], [301, 316], [426, 100]]) await press(page, x, y);
  // A phone held upright folds the advisor into its strip: the sheet shows its content.
  if (await page.$("#advisor-strip:not([hidden])")) await page.tap("#advisor-strip");
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
  timing.advisor = await page.evaluate(() => window.furnace.advisor().ms);
  // The budget figures, worked out a slice at a time on the profile's own
  // processor: for the goal +10 from the piece's choice (begun above), then
  // for +15 from the last press of the goal level's +.
  if (profile.cpu) await cdp.send("Emulation.setCPUThrottlingRate", { rate: profile.cpu });
  const budgetDone = () => page.waitForFunction(() => !window.furnace.advisor().text.includes("计算中…"), { polling: 20, timeout: 60000 });
  const since = (t0) => page.evaluate((t) => {
    const tasks = window.__longTasks.filter((x) => x.start >= t);
    return { ms: performance.now() - t, longest: tasks.reduce((a, x) => Math.max(a, x.ms), 0) };
  }, t0);
  let t0 = await page.evaluate(() => performance.now());
  await budgetDone();
  timing.budget10 = await since(t0);
  const panel = await page.$("#advisor-screen");
  const plus = (await page.evaluate(() => window.furnace.advisor().buttons)).find((b) => b.label === "+");
  const at = await panel.boundingBox();
  for (let i = 0; i < 5; i++) {
    t0 = await page.evaluate(() => performance.now());
    if (profile.touch) await page.touchscreen.tap(at.x + plus.x + plus.w / 2, at.y + plus.y + plus.h / 2);
    else await page.mouse.click(at.x + plus.x + plus.w / 2, at.y + plus.y + plus.h / 2);
  }
  await budgetDone();
  timing.budget15 = await since(t0);
  timing.goal = await page.evaluate(() => { const t = window.furnace.advisor().text; return t[t.indexOf("目标等级") + 2]; });
  if (profile.cpu) await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const files = [];
  for (const [id, u] of urls) files.push({ url: u.replace(url, ""), bytes: bytes.get(id) || 0 });
  await context.close();
  return { timing, files };
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

const kb = (n) => (n / 1024).toFixed(1).padStart(8) + " KiB";

function report(name, profile, runs) {
  const { files } = runs[0];
  const total = files.reduce((s, f) => s + f.bytes, 0);
  const sum = (test) => files.filter((f) => test(f.url)).reduce((s, f) => s + f.bytes, 0);
  console.log(
    `${name}: ${profile.width}x${profile.height} at pixel ratio ${profile.ratio}` +
      (profile.network ? ", 40 ms round trip, 10 Mbit/s down" : ", unthrottled") +
      (profile.cpu ? `, processor ${profile.cpu}x slower` : "")
  );
  console.log(`  first visit: ${files.length} requests, ${kb(total)} (${total} bytes)`);
  const module = (u) => /^furnace\.([0-9a-f]{10}\.)?js$/.test(u);
  console.log(`    module   .wasm ${kb(sum((u) => u.endsWith(".wasm")))}   .js ${kb(sum(module))}`);
  console.log(`    page     ${kb(sum((u) => /^(|index\.html|[a-z_]+\.([0-9a-f]{10}\.)?(js|css)|icon\.png|manifest\.webmanifest)$/.test(u) && !module(u)))}`);
  console.log(`    faces    ${kb(sum((u) => u.startsWith("fonts/")))}`);
  console.log(`    pictures ${kb(sum((u) => u.startsWith("assets/")))}` +
    ` (${files.filter((f) => f.url.includes("@2x")).length} at 2x)`);
  const before = runs.map((r) => r.timing.before);
  console.log(`  transferred before the first frame: median ${kb(median(before))} (${median(before)} bytes)` +
    ` in ${median(runs.map((r) => r.timing.requests))} requests`);
  const frames = runs.map((r) => r.timing.firstFrame);
  console.log(
    `  navigation to the first painted frame, ${runs.length} loads: median ${median(frames).toFixed(0)} ms` +
      ` (${frames.map((t) => t.toFixed(0)).join(", ")})`
  );
  const part = (k) => median(runs.map((r) => r.timing[k])).toFixed(0);
  console.log(
    `    of which: page parsed ${part("domContentLoaded")} ms, module ready ${part("module")} ms,` +
      ` faces and first pictures ${part("assets")} ms; on the screen ${part("shown")} ms`
  );
  const longest = runs.map((r) => r.timing.longest);
  console.log(
    `  longest main-thread task (0: none over 50 ms): median ${median(longest).toFixed(0)} ms` +
      ` (${runs.map((r) => `${r.timing.longest.toFixed(0)} at ${r.timing.longestAt.toFixed(0)}`).join(", ")})`
  );
  console.log(`  layout shift until the load settles: median ${median(runs.map((r) => r.timing.shift)).toFixed(3)}`);
  const fcp = runs.map((r) => r.timing.firstContentfulPaint);
  console.log(`  first contentful paint (Chromium's own): median ${median(fcp).toFixed(0)} ms`);
  if (process.argv[4] === "waterfall") {
    const middle = runs.find((r) => r.timing.firstFrame === median(frames));
    const ms = (t) => t.toFixed(0).padStart(6);
    console.log(`  waterfall of the median load (ms from navigation; first frame at ${median(frames).toFixed(0)}):`);
    for (const e of middle.timing.waterfall) {
      const name = e.url.replace(/^https?:\/\/[^/]+\//, "") || "(the page)";
      console.log(`    ${ms(e.start)} ${ms(e.end)} ${kb(e.bytes)}  ${name}`);
    }
    for (const t of middle.timing.tasks) console.log(`    task ${ms(t.start)} ${ms(t.start + t.ms)}`);
  }
  for (const [key, what] of [["budget10", "+10, all holes"], ["budget15", "+15, all holes"]]) {
    const b = runs.map((r) => r.timing[key]);
    console.log(
      `  the budget figures for ${what}: median ${median(b.map((x) => x.ms)).toFixed(0)} ms` +
        ` (${b.map((x) => x.ms.toFixed(0)).join(", ")}); longest task over 50 ms in that time: ` +
        `${Math.max(...b.map((x) => x.longest)).toFixed(0)} ms (0: none)` +
        (key === "budget15" ? `; the goal read ${runs[0].timing.goal}` : "")
    );
  }
  const advisor = runs.map((r) => r.timing.advisor);
  console.log(
    `  the advisor's content for the first piece chosen: median ${median(advisor).toFixed(1)} ms` +
      ` (${advisor.map((t) => t.toFixed(1)).join(", ")})`
  );
}

(async () => {
  const which = process.argv[2] || "both";
  const names = { both: ["desktop", "phone"], all: Object.keys(PROFILES) }[which] || [which];
  if (!names.every((n) => PROFILES[n])) throw new Error("usage: measure.js [desktop|phone|phone-cpu|both|all] [loads]");
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const name of names) {
      const profile = PROFILES[name];
      const loads = Number(process.argv[3] || profile.loads);
      const runs = [];
      for (let i = 0; i < loads; i++) runs.push(await firstVisit(browser, server.url, profile));
      report(name, profile, runs);
    }
  } finally {
    await browser.close();
    server.stop();
  }
})();
