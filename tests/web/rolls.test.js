// Two loads of the page with the same clock readings, the same clicks at the
// same moments: the clock alone would deal the same rolls, the browser's
// crypto source makes them differ.
"use strict";

const h = require("./harness");

async function drawsOfOneLoad(browser, url) {
  const page = await h.open(browser, url, { clock: true });
  let clock = 0;
  await h.click(page, 300, 250); // the credit text
  await h.click(page, 301, 316); // the sorcerer
  await h.click(page, 426, 100); // the first piece
  for (let i = 0; i < 4; i++) {
    await h.click(page, 372, 476); // 加工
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
