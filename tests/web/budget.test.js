// The budget at the ends of its stepper with the goal at +15: at 100 亿 the
// chance comes (nearly certain, said as such) within the module's memory
// bound, and comes again after a reload, which keeps the budget; a module
// that stops says so over the game and its figures are not shown.
"use strict";

const h = require("./harness");

const AT = { credit: [300, 250], sorcerer: [301, 316], firstPiece: [426, 100] };
// The module's bound (src/web/CMakeLists.txt), which the README states.
const MOST_MEMORY = 256 * 1024 * 1024;

const frame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
const advisor = (page) => page.evaluate(() => furnace.advisor());
const figureAfter = (panel, label) => {
  const i = panel.text.indexOf(label);
  return i < 0 ? null : panel.text[i + 1];
};
// A stepper's row reads: its label, −, its figure, +.
const stepperFigure = (panel, label) => {
  const i = panel.text.indexOf(label);
  return i < 0 ? null : panel.text[i + 2];
};

// A press on a stepper's + in the goal section: its rows' + buttons come in
// the order of the rows (the prices' section is folded).
const ROWS = ["目标等级", "目标孔数", "预算"];
async function raise(page, row) {
  const plus = (await advisor(page)).buttons.filter((x) => x.label === "+");
  const b = plus[ROWS.indexOf(row)];
  if (!b) throw new Error(`no + for ${row}: ${JSON.stringify(plus)}`);
  const box = await (await page.$("#advisor-screen")).boundingBox();
  await page.mouse.click(box.x + b.x + b.w / 2, box.y + b.y + b.h / 2);
  await frame(page);
}

// The chance within the budget once the figures are worked out.
async function chanceWithin(page) {
  await page.waitForFunction(() => {
    const t = furnace.advisor().text;
    const i = t.indexOf("预算内达到目标的机会");
    return i >= 0 && t[i + 1] !== "计算中…";
  }, { polling: 50, timeout: 120000 });
  return figureAfter(await advisor(page), "预算内达到目标的机会");
}

module.exports = async function budgetAtItsEnds({ browser, url }) {
  const page = await h.open(browser, url, { keep: true });
  await page.evaluate(() => localStorage.clear());
  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(page, ...p);
  for (let i = 0; i < 5; i++) await raise(page, "目标等级");
  h.check(stepperFigure(await advisor(page), "目标等级") === "+15", "the goal is +15");
  for (let i = 0; i < 12; i++) await raise(page, "预算");
  h.check(stepperFigure(await advisor(page), "预算") === "100 亿金币", "the budget at its top");
  const top = await chanceWithin(page);
  h.check(top === ">99.99%", "at 100 亿 the goal is all but certain, and said so: " + top);
  const memory = await page.evaluate(() => furnace.memory());
  h.check(memory <= MOST_MEMORY, `the module's memory within its bound: ${(memory / 2 ** 20).toFixed(0)} MB`);
  h.check(!(await page.evaluate(() => document.documentElement.dataset.stopped)), "the module did not stop");

  // The budget is kept: after a reload it is worked out again.
  // Saved with the frame after the last press.
  await frame(page);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.furnace && window.furnace.ready === true, { timeout: 60000 });
  h.check(stepperFigure(await advisor(page), "预算") === "100 亿金币", "the budget came back with the game");
  h.check((await chanceWithin(page)) === top, "and so does its chance");

  // A module that stops (here a fault raised as the module's would be): the
  // page says so over everything, hides the advisor's figures and reloads.
  await page.evaluate(() => dispatchEvent(new ErrorEvent("error", { error: new WebAssembly.RuntimeError("memory access out of bounds") })));
  const stopped = await page.evaluate(() => ({
    box: !document.getElementById("stopped").hidden,
    advisor: getComputedStyle(document.getElementById("advisor")).visibility,
  }));
  h.check(stopped.box && stopped.advisor === "hidden", "a stopped module is said, its figures hidden: " + JSON.stringify(stopped));
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#reload")]);
  await page.waitForFunction(() => window.furnace && window.furnace.ready === true, { timeout: 60000 });
  h.check(!(await page.evaluate(() => document.documentElement.dataset.stopped)), "the reload plays again");
  await page.close();
};
