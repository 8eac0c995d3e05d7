// The help and the game-over box by keyboard: F1 opens the help and Return
// closes it, as 确定 does the one its button opens, with the game untouched
// behind it; Escape closes the game-over box, and Return on the offered
// 重新开始 starts a new game.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness");

const scenario = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario.json"), "utf8"));
const states = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario-states.json"), "utf8"));

module.exports = async function keys({ browser, url }) {
  const page = await h.open(browser, url, { clock: true });
  const shown = (selector) => page.$eval(selector, (el) => !el.hidden);
  const title = () => page.$eval("#box-title", (el) => el.textContent);
  const lines = () => page.evaluate(() => furnace.stateLines());
  await page.keyboard.press("F1");
  h.check((await shown("#box")) && (await title()) === "帮助", "F1 opens the help");
  await page.keyboard.press("F2");
  h.check(await page.evaluate(() => furnace.advisor().shown), "F2 waits while the help is up");
  await page.keyboard.press("Enter");
  h.check(!(await shown("#box")), "Return closes the help");
  await page.click("#help-toggle");
  h.check((await shown("#box")) && (await title()) === "帮助", "帮助 opens the help");
  await h.click(page, 301, 236);
  h.check(JSON.stringify(await lines()) === JSON.stringify(states[0]), "the game takes no press behind the help");
  await h.pressBox(page);
  h.check(!(await shown("#box")), "确定 closes the help");
  h.check(!(await shown("#end")), "and the game goes on");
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
  h.check((await shown("#box")) && (await title()) === "GAME OVER", "the box is up");
  await page.keyboard.press("Escape");
  h.check(!(await shown("#box")), "Escape closes the box");
  h.check(await shown("#end"), "重新开始 is offered");
  h.check((await page.evaluate(() => document.activeElement.id)) === "restart", "重新开始 has the focus");
  await page.keyboard.press("Enter");
  h.check(!(await shown("#end")), "Return starts a new game");
  h.check(JSON.stringify(await lines()) === JSON.stringify(states[0]), "the new game shows the start");
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
};
