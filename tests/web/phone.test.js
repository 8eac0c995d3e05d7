// The page on a phone held upright and sideways (touch, pixel ratio 3) and
// on a laptop with a mouse: the whole game on the screen with no sideways
// scroll, the shared scenario played by taps with a reload in the middle
// that brings back the same state lines, and the advisor opened, scrolled
// and closed by its button. With a notice above the game and 重新开始 below
// it, both stay on the screen and clear of the advisor's sheet.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const h = require("./harness");

const scenario = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario.json"), "utf8"));
const states = JSON.parse(fs.readFileSync(path.join(__dirname, "scenario-states.json"), "utf8"));

const SCREENS = [
  { name: "a phone held upright", width: 390, height: 844, ratio: 3, touch: true },
  { name: "a phone held sideways", width: 844, height: 390, ratio: 3, touch: true },
  { name: "a laptop", width: 1280, height: 800, ratio: 1, touch: false },
];

const { frame, reload } = h;

// The game's box on the screen, and the whole window in it unless the
// player or a framed panel zoomed in.
async function fits(page, where) {
  const m = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    const whole = furnace.cssRect(0, 0, 766, 547);
    return {
      scroll: document.documentElement.scrollWidth - window.innerWidth,
      left: r.left,
      top: r.top,
      right: r.right,
      bottom: r.bottom,
      width: window.innerWidth,
      height: window.innerHeight,
      zoomed: furnace.view().zoomed,
      whole: { left: whole.left, top: whole.top, right: whole.left + whole.width, bottom: whole.top + whole.height },
    };
  });
  h.check(m.scroll <= 0, `${where}: no sideways scroll (${m.scroll} px too wide)`);
  h.check(m.left >= 0 && m.top >= 0 && m.right <= m.width && m.bottom <= m.height, `${where}: the game's box is on the screen: ${JSON.stringify(m)}`);
  const w = m.whole;
  const inside = w.left >= m.left - 0.5 && w.top >= m.top - 0.5 && w.right <= m.right + 0.5 && w.bottom <= m.bottom + 0.5;
  h.check(m.zoomed || inside, `${where}: the whole window is in the game's box: ${JSON.stringify(m)}`);
}

async function press(page, screen, x, y) {
  if (screen.touch) await h.tap(page, x, y);
  else await h.click(page, x, y);
}

async function pressElement(page, screen, selector) {
  const box = await (await page.$(selector)).boundingBox();
  if (screen.touch) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  else await page.click(selector);
}

// The page's lines besides the game, on four screens: the notice of a
// dropped session above it and 重新开始 below it after the game is lost,
// the advisor shown.
async function linesOnScreen(browser, url) {
  const page = await h.open(browser, url, { clock: true, keep: true, ...SCREENS[0] });
  await page.evaluate(() => localStorage.setItem("furnace-session", "not a kept game"));
  await reload(page);
  let clock = 0;
  for (const step of scenario.steps) {
    if (step.draws) await page.evaluate((d) => furnace.script(d), step.draws);
    if (step.closeBox) {
      const p = await h.boxButton(page);
      await page.touchscreen.tap(p.x, p.y);
      break;
    }
    const at = step.click || step.doubleClick;
    if (at) await h.tap(page, at[0], at[1]);
    if (step.wait) {
      clock += step.wait;
      await page.setClock(clock);
      await page.evaluate(() => furnace.catchUp());
    }
  }
  h.check(await page.$eval("#end", (e) => !e.hidden), "the game is lost: 重新开始 shows");
  for (const [width, height] of [[390, 844], [360, 640], [768, 1024], [844, 390]]) {
    await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await frame(page);
    const m = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      const advisor = document.getElementById("advisor");
      const strip = document.getElementById("advisor-strip");
      const sheet = advisor.classList.contains("sheet") && !advisor.hidden ? box("advisor").top : strip.hidden ? innerHeight : box("advisor-strip").top;
      return { notice: box("notice"), game: box("screen"), restart: box("restart"), sheet, height: innerHeight };
    });
    const where = `${width}×${height}`;
    h.check(m.notice.height > 0 && m.notice.top >= 0, `${where}: the notice shows`);
    h.check(m.game.bottom <= Math.min(m.height, m.sheet), `${where}: the game's foot is on the screen: ${JSON.stringify(m)}`);
    h.check(m.restart.bottom <= Math.min(m.height, m.sheet), `${where}: 重新开始 is on the screen: ${JSON.stringify(m)}`);
  }
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
}

module.exports = async function phone({ browser, url }) {
  await linesOnScreen(browser, url);
  for (const screen of SCREENS) {
    // The session is kept across the reload below; none from before.
    const page = await h.open(browser, url, { clock: true, keep: true, clean: true, ...screen });
    await fits(page, screen.name);

    // The advisor by its button: opened, scrolled, closed.
    const shown = () => page.evaluate(() => furnace.advisor().shown);
    if (await shown()) await pressElement(page, screen, "#advisor-toggle");
    h.check(!(await shown()), `${screen.name}: the button closes the advisor`);
    await fits(page, screen.name + " without the advisor");
    // A reload starts the page's clock again at 0.
    let clock = 0;
    let reloadedAt = 0;
    const steps = scenario.steps;
    for (const [i, step] of steps.entries()) {
      if (i === Math.floor(steps.length / 2)) {
        const before = await page.evaluate(() => furnace.stateLines());
        await reload(page);
        reloadedAt = clock;
        const after = await page.evaluate(() => furnace.stateLines());
        h.check(JSON.stringify(after) === JSON.stringify(before), `${screen.name}: a reload before step ${i + 1} keeps the game:\n${after.join("\n")}`);
      }
      const where = `${screen.name}, step ${i + 1} (${step.what})`;
      if (step.draws) await page.evaluate((d) => furnace.script(d), step.draws);
      if (step.closeBox) {
        const p = await h.boxButton(page);
        if (screen.touch) await page.touchscreen.tap(p.x, p.y);
        else await page.mouse.click(p.x, p.y);
      }
      if (step.restart) await pressElement(page, screen, "#restart");
      const at = step.click || step.doubleClick;
      if (at) await press(page, screen, at[0], at[1]);
      if (step.wait) {
        clock += step.wait;
        await page.setClock(clock - reloadedAt);
        await page.evaluate(() => furnace.catchUp());
      }
      const lines = await page.evaluate(() => furnace.stateLines());
      h.check(JSON.stringify(lines) === JSON.stringify(states[i + 1]), `${where}: the state recorded`);
      if (JSON.stringify(lines) !== JSON.stringify(states[i + 1])) break;
    }
    await pressElement(page, screen, "#advisor-toggle");
    await frame(page);
    h.check(await shown(), `${screen.name}: the button opens the advisor`);
    await fits(page, screen.name + " with the advisor");
    // Folded into the strip on a phone held upright: a tap opens it.
    if (await page.$("#advisor-strip:not([hidden])")) {
      await page.tap("#advisor-strip");
      await frame(page);
      h.check(await page.$eval("#advisor", (e) => !e.hidden), `${screen.name}: the strip opens into the sheet`);
    }
    const panel = await (await page.$("#advisor-screen")).boundingBox();
    const before = await page.evaluate(() => furnace.advisor().scroll);
    if (screen.touch) {
      const x = panel.x + panel.width / 2;
      const y = panel.y + panel.height * 0.8;
      await page.touchscreen.touchStart(x, y);
      for (let d = 20; d <= 200; d += 20) await page.touchscreen.touchMove(x, y - d);
      await page.touchscreen.touchEnd();
    } else {
      await page.mouse.move(panel.x + panel.width / 2, panel.y + panel.height / 2);
      await page.mouse.wheel({ deltaY: 200 });
    }
    await frame(page);
    const after = await page.evaluate(() => furnace.advisor());
    if (after.content > after.height) h.check(after.scroll > before, `${screen.name}: the advisor scrolls: ${before} to ${after.scroll}`);
    await pressElement(page, screen, "#advisor-toggle");
    h.check(!(await shown()), `${screen.name}: and the button closes it again`);
    h.check(page.problems.length === 0, `${screen.name}: no errors in the page: ` + page.problems.join("; "));
    await page.close();
  }
};
