// Screenshots of the page while it plays the shared scenario, at device
// pixel ratio 1 and 2: node tests/web/shots.js OUTDIR. The canvas after
// every step up to the game-over box (web-1x-NN.png, web-2x-NN.png), then
// the box over the final state and the page with 重新开始
// (web-1x-box.png, web-1x-end.png, ...). scenario_shots compares the 1x
// shots with the desktop's.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness");

const scenario = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario.json"), "utf8"));

async function shootAt(browser, url, ratio, out) {
  const page = await h.open(browser, url, { ratio, clock: true, width: 800, height: 580 });
  const screen = await page.$("#screen");
  const game = await page.$("#game");
  const name = (n) => path.join(out, `web-${ratio}x-${n}.png`);
  // A frame is painted on the next animation frame after a change.
  const painted = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
  await painted();
  await screen.screenshot({ path: name("00") });
  let clock = 0;
  for (const [i, step] of scenario.steps.entries()) {
    if (step.draws) await page.evaluate((d) => furnace.script(d), step.draws);
    if (step.closeBox) {
      await page.click("#box-ok");
      await painted();
      await game.screenshot({ path: name("end") });
      break;
    }
    if (step.click) await h.click(page, step.click[0], step.click[1]);
    if (step.doubleClick) await h.click(page, step.doubleClick[0], step.doubleClick[1], 2);
    if (step.wait) {
      clock += step.wait;
      await page.setClock(clock);
      await page.evaluate(() => furnace.catchUp());
    }
    await painted();
    if (step.box) {
      await game.screenshot({ path: name("box") });
      continue;
    }
    await screen.screenshot({ path: name(String(i + 1).padStart(2, "0")) });
  }
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
}

(async () => {
  const out = path.resolve(process.argv[2] || "shots-web");
  fs.mkdirSync(out, { recursive: true });
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const ratio of [1, 2]) await shootAt(browser, server.url, ratio, out);
  } finally {
    await browser.close();
    server.stop();
  }
  console.log("shots in " + out);
  process.exit(h.failed() ? 1 : 0);
})();
