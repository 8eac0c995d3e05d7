// The budget at the ends of its stepper with the goal at +15: at 100 亿 the
// chance comes (nearly certain, said as such) within the module's memory
// bound, and comes again after a reload, which keeps the budget; a module
// that stops says so over the game and its figures are not shown.
"use strict";

const h = require("./harness");

// The module's bound (src/web/CMakeLists.txt), which the README states.
const MOST_MEMORY = 256 * 1024 * 1024;

// A stepper's row reads: its label, −, its figure, +.
const stepperFigure = (panel, label) => {
  const i = panel.text.indexOf(label);
  return i < 0 ? null : panel.text[i + 2];
};

// The goal section's steppers, in the order of their rows (the prices'
// section is folded): a press on one's +.
const ROWS = ["目标等级", "目标孔数", "预算"];
const raise = (page, row) => h.pressAdvisor(page, (buttons) => buttons.filter((b) => b.label === "+")[ROWS.indexOf(row)]);

// The chance within the budget once the figures are worked out.
async function chanceWithin(page) {
  await h.until(page, () => {
    const t = furnace.advisor().text;
    const i = t.indexOf("预算内达到目标的机会");
    return i >= 0 && t[i + 1] !== "计算中…";
  });
  const panel = await h.advisor(page);
  return panel.text[panel.text.indexOf("预算内达到目标的机会") + 1];
}

const stopped = (page) => page.evaluate(() => document.documentElement.dataset.stopped || "");

module.exports = async function budgetAtItsEnds({ browser, url }) {
  const page = await h.open(browser, url, { keep: true, clean: true });
  for (const p of [h.AT.credit, h.AT.sorcerer, h.AT.firstPiece]) await h.click(page, ...p);
  for (let i = 0; i < 5; i++) await raise(page, "目标等级");
  h.check(stepperFigure(await h.advisor(page), "目标等级") === "+15", "the goal is +15");
  for (let i = 0; i < 10; i++) await raise(page, "预算");
  h.check(stepperFigure(await h.advisor(page), "预算") === "100 亿金币", "the budget at its top");
  const top = await chanceWithin(page);
  h.check(top === ">99.99%", "at 100 亿 the goal is all but certain, and said so: " + top);
  const memory = await page.evaluate(() => furnace.memory());
  h.check(memory <= MOST_MEMORY, `the module's memory within its bound: ${(memory / 2 ** 20).toFixed(0)} MB`);
  h.check(!(await stopped(page)), "the module did not stop");

  // The budget is kept with the game: after a reload it is worked out again.
  await h.frame(page);
  await h.reload(page);
  h.check(stepperFigure(await h.advisor(page), "预算") === "100 亿金币", "the budget came back with the game");
  h.check((await chanceWithin(page)) === top, "and so does its chance");

  // A module that stops (here a fault raised as the module's would be): the
  // page says so over everything, hides the advisor's figures, and a reload
  // plays again.
  await page.evaluate(() =>
    dispatchEvent(new ErrorEvent("error", { error: new WebAssembly.RuntimeError("memory access out of bounds") }))
  );
  const after = await page.evaluate(() => ({
    box: !document.getElementById("stopped").hidden,
    advisor: getComputedStyle(document.getElementById("advisor")).visibility,
  }));
  h.check(after.box && after.advisor === "hidden", "a stopped module is said, its figures hidden: " + JSON.stringify(after));
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#reload")]);
  await h.ready(page);
  h.check(!(await stopped(page)), "the reload plays again");
  h.check(page.problems.filter((p) => !p.includes("the game stopped")).length === 0, "no other errors: " + page.problems.join("; "));
  await page.close();
};
