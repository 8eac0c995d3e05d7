// The README's pictures of the page on phones, taken from the built site at
// pixel ratio 2 with scripted rolls and a still clock, so that they come out
// the same each time: node tests/web/phone-shots.js [folder] (docs/ unless
// told). Held upright (390×844): the whole window with the advisor's strip,
// the punching furnace framed, the strip opened into the sheet; held
// sideways (844×390): the panel framed beside the advisor; a small phone
// (360×640): the panel's rows framed.
"use strict";

const path = require("node:path");
const h = require("./harness");

const SCREENS = [
  { name: "phone-portrait", width: 390, height: 844, sheet: true },
  { name: "phone-landscape", width: 844, height: 390 },
  { name: "phone-small", width: 360, height: 640 },
];

(async () => {
  const folder = process.argv[2] || path.join(h.ROOT, "docs");
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const screen of SCREENS) {
      const page = await h.open(browser, server.url, { ...screen, ratio: 2, touch: true, clock: true });
      const shot = (suffix) => page.screenshot({ path: path.join(folder, `${screen.name}${suffix}.png`) });
      // A frame, and the advisor's budget figures, worked out a slice at a time, in it.
      const settle = async () => {
        await h.frame(page);
        await h.until(page, () => !furnace.advisor().text.includes("计算中…"));
        await h.frame(page);
        await h.settled(page);
      };
      await h.settled(page);
      await page.evaluate(() => furnace.script([0, 0]));
      // The sorcerer's first piece, processed twice, then the punching furnace.
      for (const [x, y] of [[301, 236], [301, 316], [426, 100], [372, 476]]) await h.tap(page, x, y);
      await page.setClock(1500);
      await page.evaluate(() => furnace.catchUp());
      await h.tap(page, 372, 476);
      await page.setClock(3000);
      await page.evaluate(() => furnace.catchUp());
      if (screen.sheet) {
        await page.tap("#view-whole");
        await settle();
        await shot("");
      }
      await h.tap(page, 704, 276);
      await settle();
      await shot(screen.sheet ? "-panel" : "");
      if (screen.sheet) {
        await page.tap("#advisor-strip");
        await settle();
        await shot("-advisor");
      }
      if (page.problems.length) throw new Error(page.problems.join("; "));
      await page.close();
    }
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
