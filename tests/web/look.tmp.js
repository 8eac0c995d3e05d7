// scratch: screenshots of the phone layout
"use strict";
const h = require("./harness");
(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  const [w, hgt] = (process.argv[2] || "390x844").split("x").map(Number);
  const page = await h.open(browser, server.url, { width: w, height: hgt, ratio: 3, touch: true });
  const shot = (n) => page.screenshot({ path: `/tmp/look/${w}x${hgt}-${n}.png` });
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  await pause(500);
  await shot("1-start");
  await h.tap(page, 301, 236); await pause(300);
  await h.tap(page, 301, 316); await pause(300);
  await h.tap(page, 426, 100); await pause(300);
  await shot("2-piece");
  await h.tap(page, 704, 276); await pause(600);
  console.log("view", JSON.stringify(await page.evaluate(() => furnace.view())));
  await shot("3-punching");
  if (await page.$("#advisor-strip:not([hidden])")) {
    await page.tap("#advisor-strip"); await pause(400);
    await shot("4-sheet");
  }
  console.log(page.problems.join("\n"));
  await browser.close();
  server.stop();
})().catch((e) => { console.error(e); process.exit(1); });
