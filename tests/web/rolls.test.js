// Two loads of the page with the same clock readings, the same clicks at the
// same moments: the clock alone would deal the same rolls, the browser's
// crypto source makes them differ.
"use strict";

const h = require("./harness");

async function drawsOfOneLoad(browser, url) {
  const page = await h.open(browser, url, { clock: true });
  let clock = 0;
  for (const p of [h.AT.credit, h.AT.sorcerer, h.AT.firstPiece]) await h.click(page, ...p);
  for (let i = 0; i < 4; i++) {
    await h.click(page, ...h.AT.processOnce);
    clock += 1500;
    await page.setClock(clock);
    await page.evaluate(() => furnace.catchUp());
  }
  const draws = await page.evaluate(() => furnace.draws());
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
  return draws;
}

module.exports = async function rolls({ browser, url }) {
  const first = await drawsOfOneLoad(browser, url);
  const second = await drawsOfOneLoad(browser, url);
  h.check(first.length === 4 && second.length === 4, `four draws in each load (${first.length}, ${second.length})`);
  h.check(first.every((u) => u >= 0 && u < 1), "draws lie in [0, 1)");
  h.check(JSON.stringify(first) !== JSON.stringify(second), `the two loads drew differently: ${first} / ${second}`);
};
