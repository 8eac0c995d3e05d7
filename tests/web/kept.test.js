// The session kept across a reload: the same state lines after it, a run
// that goes on, and a kept session the game cannot use dropped with a notice.
"use strict";

const h = require("./harness");

const AT = { credit: [300, 250], sorcerer: [301, 316], firstPiece: [426, 100], process: [417, 489], auto: [371, 506] };
const lines = (page) => page.evaluate(() => furnace.stateLines());
const frame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));

// Once every picture has come (a reload would cut their loading short).
async function reload(page) {
  await page.waitForNetworkIdle({ idleTime: 200 });
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.furnace && window.furnace.ready === true, { timeout: 30000 });
}

const notice = (page) => page.$eval("#notice", (e) => (e.hidden ? "" : e.textContent));

module.exports = async function kept({ browser, url }) {
  const page = await h.open(browser, url, { clock: true, keep: true });
  await page.evaluate(() => localStorage.clear());
  await reload(page);
  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(page, ...p);
  await page.evaluate(() => furnace.script([0, 0.99]));
  await h.click(page, ...AT.process);
  await frame(page);
  const before = await lines(page);
  await reload(page);
  const after = await lines(page);
  h.check(JSON.stringify(after) === JSON.stringify(before), "a reload shows the game as it was:\n" + after.join("\n"));
  h.check((await notice(page)) === "", "no notice after a good restore");

  // A kept session of today's layout with a value out of range.
  const bad = await page.evaluate(() => {
    const bytes = Uint8Array.from(atob(localStorage.getItem("furnace-session")), (c) => c.charCodeAt(0));
    bytes[15 + 8 + 8] = 9; // the profession, after the name, the layout and the piece
    localStorage.setItem("furnace-session", btoa(String.fromCharCode(...bytes)));
    return true;
  });
  h.check(bad, "the kept session was changed");
  await reload(page);
  h.check((await notice(page)).includes("无法读取"), "a kept session out of range is dropped with a notice");
  h.check((await lines(page)).some((l) => l.startsWith("kaishi ")), "and the game starts afresh");

  for (const junk of ["not base64 at all!", btoa("hello")]) {
    await page.evaluate((j) => localStorage.setItem("furnace-session", j), junk);
    await reload(page);
    h.check((await notice(page)).includes("无法读取"), `junk is dropped with a notice: ${junk}`);
  }
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
};
