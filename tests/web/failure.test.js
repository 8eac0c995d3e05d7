// A site that cannot load says so in the game's look, and 重试 works once the
// file is back: the module's wasm missing, the wasm cut short, each in a
// browser context of its own; and a face that does not come does not stop
// the game.
"use strict";

const h = require("./harness");

async function broken(browser, url, file, respond) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1200, height: 700 });
  await page.setRequestInterception(true);
  let broken = true;
  page.on("request", (r) => {
    if (broken && r.url().endsWith(file)) respond(r);
    else r.continue();
  });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => !document.getElementById("failed").hidden, { timeout: 30000 });
  return { context, page, mend: () => (broken = false) };
}

module.exports = async function failure({ browser, url }) {
  const { size } = require("node:fs").statSync(require("node:path").join(h.SITE, "furnace.wasm"));
  const wasm = require("node:fs").readFileSync(require("node:path").join(h.SITE, "furnace.wasm"));
  const cases = [
    ["furnace.wasm missing", "furnace.wasm", (r) => r.respond({ status: 404, body: "not found" })],
    [
      "furnace.wasm cut short",
      "furnace.wasm",
      (r) => r.respond({ status: 200, contentType: "application/wasm", body: wasm.subarray(0, Math.floor(size / 3)) }),
    ],
    ["furnace.js missing", "furnace.js", (r) => r.respond({ status: 404, body: "not found" })],
    ["the background missing", "background.webp", (r) => r.respond({ status: 404, body: "not found" })],
  ];
  for (const [what, file, respond] of cases) {
    const { context, page, mend } = await broken(browser, url, file, respond);
    const title = await page.$eval("#failed-title", (e) => e.textContent);
    h.check(title === "加载失败", `${what}: the page says it failed`);
    h.check((await page.title()) === "Kelvra加工打孔模拟器1.3", `${what}: the title is there all the same`);
    mend();
    await page.click("#retry");
    await page.waitForFunction(() => window.furnace && window.furnace.ready === true, { timeout: 30000 });
    h.check(await page.$eval("#failed", (e) => e.hidden), `${what}: 重试 loads the game once the file is back`);
    await context.close();
  }

  // Without the Song face the game plays in the system's.
  const { context, page } = await (async () => {
    const c = await browser.createBrowserContext();
    const p = await c.newPage();
    await p.setViewport({ width: 1200, height: 700 });
    await p.setRequestInterception(true);
    p.on("request", (r) => (r.url().endsWith("song.woff2") ? r.respond({ status: 404, body: "" }) : r.continue()));
    const warnings = [];
    p.on("console", (m) => ["warn", "warning"].includes(m.type()) && warnings.push(m.text()));
    p.warnings = warnings;
    await p.goto(url, { waitUntil: "load" });
    await p.waitForFunction(() => window.furnace && window.furnace.ready === true, { timeout: 30000 });
    return { context: c, page: p };
  })();
  h.check(page.warnings.some((w) => w.includes("did not load")), "a missing face is warned of in the console");
  const p = await h.pagePoint(page, 300, 250);
  await page.mouse.click(p.x, p.y);
  h.check((await page.evaluate(() => furnace.stateLines())).some((l) => l.startsWith("zhiye(1)")), "and the game plays");
  await context.close();
};
