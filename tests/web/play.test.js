// The shared scenario in the browser, with real pointer events: after every
// step the page's window shows what the desktop build recorded.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness");

const scenario = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario.json"), "utf8"));
const states = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario-states.json"), "utf8"));

function sameLines(actual, expected, where) {
  const a = actual.join("\n");
  const e = expected.join("\n");
  if (a === e) return true;
  const lines = new Set(actual);
  const want = new Set(expected);
  const missing = expected.filter((l) => !lines.has(l));
  const extra = actual.filter((l) => !want.has(l));
  h.check(false, `${where}: the page shows\n  + ${extra.join("\n  + ")}\n  - ${missing.join("\n  - ")}`);
  return false;
}

async function visible(page, selector) {
  return page.$eval(selector, (el) => !el.hidden && el.getBoundingClientRect().width > 0);
}

module.exports = async function play({ browser, url }) {
  const page = await h.open(browser, url, { clock: true });
  let clock = 0;
  h.check(states.length === scenario.steps.length + 1, "one recorded state per step and one at the start");
  sameLines(await page.evaluate(() => furnace.stateLines()), states[0], "at the start");
  h.check((await page.title()) === "Kelvra加工打孔模拟器1.3", "the title is the game's");

  for (const [i, step] of scenario.steps.entries()) {
    const where = `step ${i + 1} (${step.what})`;
    if (step.draws) await page.evaluate((d) => furnace.script(d), step.draws);
    if (step.closeBox) await h.pressBox(page);
    if (step.restart) await page.click("#restart");
    if (step.click) await h.click(page, step.click[0], step.click[1]);
    if (step.doubleClick) await h.click(page, step.doubleClick[0], step.doubleClick[1], 2);
    if (step.wait) {
      clock += step.wait;
      await page.setClock(clock);
      await page.evaluate(() => furnace.catchUp());
    }
    sameLines(await page.evaluate(() => furnace.stateLines()), states[i + 1], where);

    const boxShown = await visible(page, "#box");
    h.check(boxShown === Boolean(step.box), `${where}: the game-over box is ${boxShown ? "" : "not "}shown`);
    if (step.box) {
      h.check((await page.$eval("#box-title", (e) => e.textContent)) === step.box.title, `${where}: box title`);
      h.check((await page.$eval("#box-text", (e) => e.textContent)) === step.box.text, `${where}: box text`);
      h.check(!(await visible(page, "#end")), `${where}: 重新开始 waits for the box`);
    }
    if (step.closeBox) h.check(await visible(page, "#end"), `${where}: 重新开始 is offered`);
    if (step.restart) h.check(!(await visible(page, "#end")), `${where}: 重新开始 is gone`);
  }
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
};
