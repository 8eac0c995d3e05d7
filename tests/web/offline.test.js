// Offline after the first visit, on a phone: the service worker keeps the
// whole site of the build, the @2x pictures included, and a second visit with
// the server stopped shows the kept game and plays on. Its own server and
// browser context, so that stopping the one and the worker of the other
// touch no other test.
"use strict";

const h = require("./harness");

const { AT, lines, frame } = h;

// The worker in charge once every file of the build is in its cache.
async function kept(page) {
  await page.waitForFunction(
    async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return Boolean(r && r.active && r.active.state === "activated");
    },
    { timeout: h.CEILING, polling: 100 }
  );
  return page.evaluate(async () => {
    const names = await caches.keys();
    const cached = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => r.url) : [];
    return { names, cached };
  });
}

module.exports = async function offline({ browser }) {
  const server = await h.serve();
  const context = await browser.createBrowserContext();
  try {
    const screen = { width: 390, height: 844, ratio: 3, touch: true, keep: true, worker: true };
    const page = await h.open(context, server.url, screen);
    const { names, cached } = await kept(page);
    h.check(names.length === 1 && /^furnace-[0-9a-f]{16}$/.test(names[0]), `one cache, named by the build: ${names}`);
    const site = await page.evaluate(() => JSON.parse(document.getElementById("pictures").textContent).files);
    for (const [one, two] of Object.values(site)) {
      for (const file of [one, two]) {
        if (file) h.check(cached.includes(server.url + "assets/" + file), `assets/${file} is kept for offline play`);
      }
    }
    for (const file of ["index.html", "furnace.wasm", "fonts/song.woff2", "manifest.webmanifest"]) {
      h.check(cached.includes(server.url + h.siteFile(file)), `${file} is kept for offline play`);
    }
    for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.tap(page, ...p);
    await frame(page);
    const before = await lines(page);

    server.stop();
    const down = await page.evaluate(() =>
      fetch("not-a-file-of-the-site", { cache: "no-store" }).then(
        () => false,
        () => true
      )
    );
    h.check(down, "the server is stopped");
    await page.close();
    // A second visit in a new tab, past the browser's HTTP cache.
    const again = await h.open(context, server.url, { ...screen, httpCache: false });
    h.check(
      await again.evaluate(() => navigator.serviceWorker.controller !== null),
      "the second visit is served by the worker"
    );
    const after = await lines(again);
    h.check(JSON.stringify(after) === JSON.stringify(before), "offline, the kept game comes back:\n" + after.join("\n"));
    await h.tap(again, ...AT.secondPiece);
    await frame(again);
    h.check(JSON.stringify(await lines(again)) !== JSON.stringify(after), "offline, a tap plays");
    // Every picture of the phone's ratio, fetched after the first frame,
    // came from the cache.
    await h.settled(again);
    h.check(again.problems.length === 0, "offline, nothing failed:\n" + again.problems.join("\n"));
  } finally {
    await context.close();
    server.stop();
  }
};
