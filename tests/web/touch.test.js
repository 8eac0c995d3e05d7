// A finger on the game on a phone held upright (390×844, ratio 3): the
// camera frames the punching furnace's panel readably, a pinch zooms and a
// drag pans, a double tap where no control lies zooms in and another shows
// the whole window; a tap beside + presses +, every fast tap counts, a held
// + repeats; the advisor's strip opens into the sheet and folds back.
"use strict";

const h = require("./harness");

const PLUS = { x: 524, y: 383.33, w: 16, h: 15 };
const PANEL = { x: 304, y: 16, w: 279, h: 512 };

module.exports = async function touch({ browser, url }) {
  // A context of its own: an earlier test may have left the advisor hidden.
  const context = await browser.createBrowserContext();
  const page = await h.open(context, url, { clock: true, width: 390, height: 844, ratio: 3, touch: true });
  const cdp = await page.createCDPSession();
  const fingers = (type, points) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
  const view = () => page.evaluate(() => furnace.view());
  const css = (r) => page.evaluate((r) => furnace.cssRect(r.x, r.y, r.w, r.h), r);
  const count = async () => {
    const line = (await page.evaluate(() => furnace.stateLines())).find((l) => l.startsWith("sxgs "));
    return Number(line.match(/"(\d+)"/)[1]);
  };
  let clock = 0;
  const wait = async (ms) => {
    clock += ms;
    await page.setClock(clock);
    await page.evaluate(() => furnace.catchUp());
  };
  const showWhole = async () => {
    if ((await view()).zoomed) await page.tap("#view-whole");
  };

  h.check(!(await view()).zoomed, "the page opens on the whole window");
  await h.tap(page, 301, 236); // the credit text, then the sorcerer and the first piece
  await h.tap(page, 301, 316);
  await h.tap(page, 426, 100);
  await h.tap(page, 704, 276); // the punching furnace (全图 first: the processing panel is framed)
  await wait(0);

  // The panel framed: its text 14 CSS px at least, the whole panel in view.
  const framed = await view();
  h.check(framed.zoomed && 12 * framed.scale >= 14, `the punching panel is framed readably: ${JSON.stringify(framed)}`);
  const panel = await css(PANEL);
  h.check(
    panel.left >= panel.box.left - 0.5 && panel.left + panel.width <= panel.box.right + 0.5 && panel.top + panel.height <= panel.box.bottom + 0.5,
    `the whole panel is in the game's box: ${JSON.stringify(panel)}`
  );

  // Taps: 15 CSS px left of +, each tap one press, ten fast ones ten.
  const plus = await css(PLUS);
  const beside = { x: plus.left - 15, y: plus.top + plus.height / 2 };
  await page.touchscreen.tap(beside.x, beside.y);
  h.check((await count()) === 1, `a tap 15 CSS px beside + presses +: ${await count()}`);
  const middle = { x: plus.left + plus.width / 2, y: plus.top + plus.height / 2 };
  for (let i = 0; i < 10; i++) await page.touchscreen.tap(middle.x, middle.y);
  h.check((await count()) === 11, `ten fast taps on + place ten: ${await count()}`);
  // A long press: once after the hold's delay, then again and again.
  await page.touchscreen.touchStart(middle.x, middle.y);
  await wait(400 + 75 * 5);
  await page.touchscreen.touchEnd();
  h.check((await count()) === 17, `a long press on + places more (six over 775 ms): ${await count()}`);

  // A pinch about the middle of the box zooms; a drag pans.
  await showWhole();
  const whole = await view();
  const c = { x: 195, y: 300 };
  await fingers("touchStart", [{ x: c.x - 40, y: c.y }, { x: c.x + 40, y: c.y }]);
  for (let d = 50; d <= 100; d += 10) await fingers("touchMove", [{ x: c.x - d, y: c.y }, { x: c.x + d, y: c.y }]);
  await fingers("touchEnd", []);
  const pinched = await view();
  h.check(Math.abs(pinched.scale - 2.5 * whole.scale) < 0.01, `a pinch to 2.5 times zooms 2.5 times: ${whole.scale} to ${pinched.scale}`);
  await page.touchscreen.touchStart(200, 300);
  for (let d = 10; d <= 80; d += 10) await page.touchscreen.touchMove(200 + d, 300 + d / 2);
  await page.touchscreen.touchEnd();
  const panned = await view();
  h.check(panned.x > pinched.x && panned.scale === pinched.scale, `a drag pans: ${pinched.x} to ${panned.x}`);
  h.check((await count()) === 17, "neither the pinch nor the drag pressed anything");

  // A double tap on the background, where no control is in reach.
  await showWhole();
  const empty = await css({ x: 150, y: 560 - 30, w: 0, h: 0 });
  await page.touchscreen.tap(empty.left, empty.top);
  await page.touchscreen.tap(empty.left, empty.top);
  const zoomed = await view();
  h.check(zoomed.zoomed && zoomed.scale > whole.scale, `a double tap zooms in: ${JSON.stringify(zoomed)}`);
  await page.touchscreen.tap(empty.left, empty.top);
  await page.touchscreen.tap(empty.left, empty.top);
  h.check(!(await view()).zoomed, "another shows the whole window");

  // The strip: a tap opens the sheet; its handle folds it; so does a swipe down.
  const sheetShown = () => page.$eval("#advisor", (e) => !e.hidden);
  const stripShown = () => page.$eval("#advisor-strip", (e) => !e.hidden);
  h.check((await stripShown()) && !(await sheetShown()), "the advisor starts as a strip");
  const strip = await page.$eval("#advisor-strip .strip-text", (e) => e.textContent);
  h.check(/成功/.test(strip) && /爆掉/.test(strip), `the strip says the next hole's chances: ${strip}`);
  const game = await page.$eval("#screen", (e) => e.getBoundingClientRect().bottom);
  const stripTop = await page.$eval("#advisor-strip", (e) => e.getBoundingClientRect().top);
  h.check(game <= stripTop, `the strip covers nothing of the game: ${game} over ${stripTop}`);
  await page.tap("#advisor-strip");
  h.check((await sheetShown()) && !(await stripShown()), "a tap opens the strip into the sheet");
  await page.tap("#advisor-handle");
  h.check((await stripShown()) && !(await sheetShown()), "its handle folds it again");
  await page.tap("#advisor-strip");
  const handle = await (await page.$("#advisor-handle")).boundingBox();
  await page.touchscreen.touchStart(handle.x + handle.width / 2, handle.y + 10);
  for (let d = 20; d <= 100; d += 20) await page.touchscreen.touchMove(handle.x + handle.width / 2, handle.y + 10 + d);
  await page.touchscreen.touchEnd();
  h.check((await stripShown()) && !(await sheetShown()), "a swipe down folds it");

  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await context.close();
};
