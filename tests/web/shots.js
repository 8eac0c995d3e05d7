// Screenshots of the page while it plays the shared scenario, at device
// pixel ratio 1 and 2: node tests/web/shots.js OUTDIR. The canvas after
// every step up to the game-over box (web-1x-NN.png, web-2x-NN.png), then
// the box and the page with it over the final state, the page with
// 重新开始, and the help and the page with it (web-1x-box.png,
// web-1x-box-page.png, web-1x-end.png, web-1x-help.png, web-1x-help-page.png,
// ...). scenario_shots compares the 1x shots of the canvas, the box and
// the help with the desktop's. Then the page with the advisor's panel in a few
// states (web-1x-advisor-*.png): before a profession, a fresh piece, the
// luck chart after an instant run, an auto run at 4×, the punching panel
// with the suggested boosts placed, and a narrow window.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness");

const scenario = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario.json"), "utf8"));

async function shootAt(browser, url, ratio, out) {
  // Wide enough that the game stands at 100 % with the advisor beside it.
  const page = await h.open(browser, url, { ratio, clock: true, width: 1200, height: 700 });
  const screen = await page.$("#screen");
  const game = await page.$("#game");
  const name = (n) => path.join(out, `web-${ratio}x-${n}.png`);
  // A change is painted on the next animation frame, with every picture it
  // shows once they have come.
  const painted = async () => {
    await h.frame(page);
    await h.settled(page);
  };
  await painted();
  await screen.screenshot({ path: name("00") });
  let clock = 0;
  for (const [i, step] of scenario.steps.entries()) {
    if (step.draws) await page.evaluate((d) => furnace.script(d), step.draws);
    if (step.closeBox) {
      await h.pressBox(page);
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
      await page.screenshot({ path: name("box-page") });
      await (await page.$("#box-screen")).screenshot({ path: name("box") });
      continue;
    }
    await screen.screenshot({ path: name(String(i + 1).padStart(2, "0")) });
  }
  // The help, by its button in the bar.
  await page.click("#help-toggle");
  await painted();
  await page.screenshot({ path: name("help-page") });
  await (await page.$("#box-screen")).screenshot({ path: name("help") });
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
}

async function shootAdvisor(browser, url, ratio, out) {
  const name = (n) => path.join(out, `web-${ratio}x-advisor-${n}.png`);
  const pressButton = h.pressAdvisor;
  const stage = async (page, n) => {
    await h.frame(page);
    await h.settled(page);
    await (await page.$("#stage")).screenshot({ path: name(n) });
  };
  {
    const page = await h.open(browser, url, { ratio, clock: true, width: 1160, height: 760 });
    await stage(page, "start");
    for (const p of [[300, 250], [301, 316], [426, 100]]) await h.click(page, ...p);
    await stage(page, "piece");
    // Fair-looking rolls: the instant run takes as many as a player's would.
    await page.evaluate((d) => furnace.script(d), h.fairDraws(4000, 12));
    await pressButton(page, "即时");
    await h.click(page, 371, 506);
    await stage(page, "luck");
    await pressButton(page, "4×");
    await h.click(page, 371, 506);
    let clock = 0;
    for (let i = 0; i < 6; i++) {
      clock += 375;
      await page.setClock(clock);
      await page.evaluate(() => furnace.catchUp());
    }
    await stage(page, "auto");
    h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
    await page.close();
  }
  {
    const page = await h.open(browser, url, { ratio, clock: true, width: 1160, height: 760 });
    for (const p of [[300, 250], [301, 316], [426, 100], [704, 276]]) await h.click(page, ...p);
    let clock = 0;
    for (let hole = 1; hole <= 4; hole++) {
      await page.evaluate(() => furnace.script([0, 0.99]));
      await h.click(page, 372, 494);
      clock += 1500;
      await page.setClock(clock);
      await page.evaluate(() => furnace.catchUp());
    }
    await pressButton(page, "按建议放置");
    await stage(page, "punching");
    h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
    await page.close();
  }
  {
    const page = await h.open(browser, url, { ratio, width: 800, height: 1200 });
    for (const p of [[300, 250], [301, 316], [426, 100]]) await h.click(page, ...p);
    await stage(page, "narrow");
    await page.close();
  }
}

(async () => {
  const out = path.resolve(process.argv[2] || "shots-web");
  fs.mkdirSync(out, { recursive: true });
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const ratio of [1, 2]) await shootAt(browser, server.url, ratio, out);
    for (const ratio of [1, 2]) await shootAdvisor(browser, server.url, ratio, out);
  } finally {
    await browser.close();
    server.stop();
  }
  console.log("shots in " + out);
  process.exit(h.failed() ? 1 : 0);
})();
