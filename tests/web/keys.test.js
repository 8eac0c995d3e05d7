// The game-over box by keyboard: Escape closes it as its OK button does, and
// Return on the offered 重新开始 starts a new game.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness");

const scenario = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario.json"), "utf8"));
const states = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario-states.json"), "utf8"));

module.exports = async function keys({ browser, url }) {
  const page = await h.open(browser, url, { clock: true });
  let clock = 0;
  for (const step of scenario.steps) {
    if (step.draws) await page.evaluate((d) => furnace.script(d), step.draws);
    if (step.click) await h.click(page, step.click[0], step.click[1]);
    if (step.doubleClick) await h.click(page, step.doubleClick[0], step.doubleClick[1], 2);
    if (step.wait) {
      clock += step.wait;
      await page.setClock(clock);
      await page.evaluate(() => furnace.catchUp());
    }
    if (step.box) break;
  }
  const shown = (selector) => page.$eval(selector, (el) => !el.hidden);
  h.check(await shown("#box"), "the box is up");
  await page.keyboard.press("Escape");
  h.check(!(await shown("#box")), "Escape closes the box");
  h.check(await shown("#end"), "重新开始 is offered");
  h.check((await page.evaluate(() => document.activeElement.id)) === "restart", "重新开始 has the focus");
  await page.keyboard.press("Enter");
  h.check(!(await shown("#end")), "Return starts a new game");
  const lines = await page.evaluate(() => furnace.stateLines());
  h.check(JSON.stringify(lines) === JSON.stringify(states[0]), "the new game shows the start");
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
};
