// What an outside accessibility audit (axe-core) finds in the page, on a
// phone and on a laptop: nothing, on the welcome screen, with a furnace's
// panel open mid-game, and with the game-over box up.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness");

const scenario = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario.json"), "utf8"));
const AXE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const SCREENS = [
  { name: "a phone", width: 390, height: 844, ratio: 3, touch: true },
  { name: "a laptop", width: 1366, height: 768, ratio: 1, touch: false },
];

// The scenario played on from where it stood up to the first step that
// `stop` picks, the clock moved by hand.
// A finger taps where a mouse clicks, a double-click's place included.
function player(page, touch) {
  let next = 0;
  let clock = 0;
  return async (stop) => {
    for (; next < scenario.steps.length; next++) {
      const step = scenario.steps[next];
      if (stop(step)) return;
      if (step.draws) await page.evaluate((d) => furnace.script(d), step.draws);
      const at = step.click || step.doubleClick;
      if (at && touch) await h.tap(page, at[0], at[1]);
      else if (at) await h.click(page, at[0], at[1], step.doubleClick ? 2 : 1);
      if (step.wait) {
        clock += step.wait;
        await page.setClock(clock);
        await page.evaluate(() => furnace.catchUp());
      }
    }
  };
}

async function audit(page, where) {
  await h.frame(page);
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.evaluate(AXE);
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
  });
  h.check(found.length === 0, `${where}: axe finds nothing: ${found.join("; ")}`);
}

module.exports = async function axe({ browser, url }) {
  for (const screen of SCREENS) {
    // A context each: no advisor left hidden by another test.
    const context = await browser.createBrowserContext();
    const page = await h.open(context, url, { ...screen, clock: true });
    await audit(page, `${screen.name}, the welcome screen`);
    // The scenario's first wait comes with the processing furnace's panel
    // open, its first attempt flashing.
    const play = player(page, screen.touch);
    await play((step) => step.wait);
    await audit(page, `${screen.name}, a furnace's panel open`);
    await play((step) => step.closeBox);
    h.check(await page.$eval("#box", (e) => !e.hidden), `${screen.name}: the game-over box is up`);
    await audit(page, `${screen.name}, the game-over box`);
    h.check(page.problems.length === 0, `${screen.name}: no errors in the page: ${page.problems.join("; ")}`);
    await context.close();
  }
};
