// The session kept across a reload: the same state lines after it, a run
// that goes on, and a kept session the game cannot use dropped with a
// notice; a save the storage refuses is said and never comes back as the
// current game; a second tab takes the game and the first one stops; and a
// restored run's clock starts with its first frame; the player's prices
// kept apart from the game, at once, and a refusal of them said.
"use strict";

const h = require("./harness");

const { AT, lines, frame, reload, notice } = h;

const level = (stateLines) => {
  const line = stateLines.find((l) => l.startsWith("zbmz "));
  const m = line && line.match(/\+(\d+)"/);
  return m ? Number(m[1]) : null;
};
const holes = (stateLines) => {
  const line = stateLines.find((l) => l.startsWith("ksl "));
  const m = line && line.match(/(\d+)"/);
  return m ? Number(m[1]) : null;
};

// A page whose storage refuses what the test says in window.name, which
// outlives a reload: "full" takes only short values (a full quota still
// takes the page's small marks), "off" takes nothing, "prices" refuses the
// player's prices alone, and "disabled" has no storage at all, as a browser
// whose storage the player turned off.
async function refusingPage(browser, url) {
  const page = await h.open(browser, url, { clock: true, keep: true, clean: true });
  await page.evaluateOnNewDocument(() => {
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      const mode = window.name;
      const full = mode === "full" && String(value).length > 64;
      if (this === window.localStorage && (mode === "off" || full || (mode === "prices" && key === "furnace-prices"))) {
        throw new DOMException("the storage is full", "QuotaExceededError");
      }
      return set.call(this, key, value);
    };
    const storage = Object.getOwnPropertyDescriptor(window, "localStorage") || Object.getOwnPropertyDescriptor(Window.prototype, "localStorage");
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() {
        if (window.name === "disabled") throw new DOMException("storage is turned off", "SecurityError");
        return storage.get.call(window);
      },
    });
  });
  await page.evaluate(() => localStorage.clear());
  await reload(page);
  return page;
}

// A game at +1, then the storage refuses: the notice, the game goes on;
// the next visit names the older game it restores and when it was saved,
// or, when nothing could be marked, starts afresh and says why.
async function refusedSave(browser, url) {
  for (const mode of ["full", "off"]) {
    const page = await refusingPage(browser, url);
    for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(page, ...p);
    await page.evaluate(() => furnace.script([0]));
    await h.click(page, ...AT.processOnce);
    await frame(page);
    const saved = await page.evaluate(() => JSON.parse(localStorage.getItem("furnace-session")));
    h.check(saved && saved.what.startsWith("逐星揽月+1"), `${mode}: the kept game names its piece: ${saved && saved.what}`);
    await page.evaluate((m) => (window.name = m), mode);
    await page.setClock(1500);
    await page.evaluate(() => furnace.catchUp());
    // The flash's end is the first save refused: its notice moves the game down.
    await frame(page);
    await page.evaluate(() => furnace.script([0]));
    await h.click(page, ...AT.processOnce);
    await frame(page);
    h.check((await notice(page)).includes("此设备无法保存进度"), `${mode}: a refused save is said: ${await notice(page)}`);
    h.check(level(await lines(page)) === 2, `${mode}: and the game goes on`);
    await reload(page);
    const back = await lines(page);
    const said = await notice(page);
    if (mode === "full") {
      const at = new Date(saved.saved);
      const when = `${at.getMonth() + 1}月${at.getDate()}日 ${String(at.getHours()).padStart(2, "0")}:${String(at.getMinutes()).padStart(2, "0")}`;
      h.check(level(back) === 1, `${mode}: the next visit restores the game last kept`);
      h.check(
        said.includes(`已恢复${when}保存的游戏（${saved.what}）`) && said.includes("之后的进度没能保存"),
        `${mode}: and says which one and from when: ${said}`
      );
    } else {
      h.check(back.some((l) => l.startsWith("kaishi ")), `${mode}: the next visit starts afresh`);
      h.check(said.includes("此设备无法保存进度"), `${mode}: and says why: ${said}`);
    }
    await page.evaluate(() => {
      window.name = "";
      localStorage.clear();
    });
    await page.close();
  }
}

// Tab A reaches +2; tab B opens with A's game and takes it: A stops and
// says so; B punches a hole; A takes the game back (在此继续) with the hole
// and punches another; B, reloaded, shows both holes. No game is taken or
// overwritten in silence.
async function twoTabs(browser, url) {
  const context = await browser.createBrowserContext();
  const a = await h.open(context, url, { clock: true, keep: true });
  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(a, ...p);
  for (const at of [0, 1500]) {
    await a.setClock(at);
    await a.evaluate(() => furnace.catchUp());
    await a.evaluate(() => furnace.script([0]));
    await h.click(a, ...AT.processOnce);
  }
  await a.setClock(3000);
  await a.evaluate(() => furnace.catchUp());
  await frame(a);
  const atTwo = await lines(a);
  h.check(level(atTwo) === 2, "tab A reaches +2");

  const b = await h.open(context, url, { clock: true, keep: true });
  await b.bringToFront();
  h.check(JSON.stringify(await lines(b)) === JSON.stringify(atTwo), "tab B opens with A's game");
  await h.until(a, () => !document.getElementById("elsewhere").hidden);
  h.check(await b.$eval("#elsewhere", (e) => e.hidden), "B, the newest tab, holds the game");
  await h.click(b, ...AT.punchingFurnace);
  await b.evaluate(() => furnace.script([0, 0.99]));
  await h.click(b, ...AT.punch);
  await b.setClock(1500);
  await b.evaluate(() => furnace.catchUp());
  await frame(b);
  const punched = await lines(b);
  h.check(holes(punched) === 1, "B punches a hole");
  const keptByB = await b.evaluate(() => JSON.parse(localStorage.getItem("furnace-session")).session);

  // A press in A does nothing, and A writes nothing over B's game.
  await a.bringToFront();
  await a.evaluate(() => furnace.script([0]));
  await a.mouse.click(600, 400);
  await a.evaluate(() => furnace.catchUp());
  h.check(JSON.stringify(await lines(a)) === JSON.stringify(atTwo), "A stands still while B holds the game");
  const kept = await a.evaluate(() => JSON.parse(localStorage.getItem("furnace-session")).session);
  h.check(kept === keptByB, "A writes nothing over B's game");

  await Promise.all([a.waitForNavigation({ waitUntil: "load" }), a.click("#take-back")]);
  await h.ready(a);
  h.check(JSON.stringify(await lines(a)) === JSON.stringify(punched), "在此继续 brings B's game to A, hole and all");
  await h.until(b, () => !document.getElementById("elsewhere").hidden);
  await a.evaluate(() => furnace.script([0, 0.99]));
  await h.click(a, ...AT.punch);
  await a.setClock(1500);
  await a.evaluate(() => furnace.catchUp());
  await frame(a);
  const twice = await lines(a);
  h.check(holes(twice) === 2 && level(twice) === 2, "A punches a second hole");

  await b.bringToFront();
  await reload(b);
  h.check(JSON.stringify(await lines(b)) === JSON.stringify(twice), "B, reloaded, shows A's game with both holes");
  h.check(await a.$eval("#elsewhere", (e) => !e.hidden), "and A says B holds it again");
  for (const [name, page] of [["A", a], ["B", b]]) {
    h.check(page.problems.length === 0, `${name}: no errors in the page: ` + page.problems.join("; "));
  }
  await context.close();
}

// A run at 16× kept and restored while the faces take 5 s of the page's
// clock to come: no attempt is made before the first frame, and the run goes
// on after it.
async function restoredRun(browser, url) {
  const page = await h.open(browser, url, { clock: true, keep: true, clean: true });
  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(page, ...p);
  await page.evaluate((d) => furnace.script(d), h.fairDraws(3000, 11));
  await h.click(page, ...AT.auto);
  await h.pressAdvisor(page, "16×");
  for (let clock = 16; clock <= 480; clock += 16) {
    await page.setClock(clock);
    await page.evaluate(() => furnace.catchUp());
  }
  await frame(page);
  const before = await lines(page);
  h.check(before.includes("timer zidong"), "an auto run is on");

  await h.settled(page);
  await page.setRequestInterception(true);
  // Every request for the face held (the browser may ask twice) until the
  // page's clock has moved on.
  const song = [];
  let released = false;
  let asked;
  const held = new Promise((resolve) => (asked = resolve));
  page.on("request", (r) => {
    if (released || !h.named("song.woff2").test(r.url())) return r.continue().catch(() => {});
    song.push(r);
    asked();
  });
  await page.reload({ waitUntil: "domcontentloaded" });
  await held;
  await page.setClock(5000);
  released = true;
  for (const r of song) await r.continue().catch(() => {});
  await h.ready(page);
  await frame(page);
  h.check(JSON.stringify(await lines(page)) === JSON.stringify(before), "the restored run is where it was");
  h.check((await page.evaluate(() => furnace.draws().length)) === 0, "no attempt before the first frame");
  await page.evaluate((d) => furnace.script(d), h.fairDraws(3000, 12));
  for (let clock = 5016; clock <= 5480; clock += 16) {
    await page.setClock(clock);
    await page.evaluate(() => furnace.catchUp());
  }
  h.check((await page.evaluate(() => furnace.draws().length)) > 0, "and the run goes on after it");
  // The handler stays to the end: the pictures after the first frame come
  // a few at a time, and some are still coming.
  await page.close();
}

// The price view of the advisor's panel, unfolded (a kept game keeps it as
// it was left), and the boost item's price as it shows.
async function unfoldPrices(page) {
  if (!(await h.advisor(page)).text.includes("三级幻想之星")) await h.pressAdvisor(page, "价格");
}
async function boostPrice(page) {
  const text = (await h.advisor(page)).text;
  return text[text.indexOf("三级幻想之星") + 2]; // after its −
}
// The second + of the price view: the boost item's.
const boostUp = (buttons) => buttons.filter((b) => b.label === "+")[1];

// The player's prices outlive the game: kept under a key of their own the
// moment they change, before any frame is painted; back after a reload and
// after the kept game is gone; prices that are not prices leave the
// built-in ones.
async function keptPrices(browser, url) {
  const page = await h.open(browser, url, { keep: true, clean: true });
  await unfoldPrices(page);
  h.check((await boostPrice(page)) === "1.4 万金币", "the built-in price of a boost item: " + (await boostPrice(page)));
  // No frame runs from the press until the prices are read: a page being
  // left may never paint another.
  const b = boostUp((await h.advisor(page)).buttons);
  const box = await (await page.$("#advisor-screen")).boundingBox();
  await page.evaluate(() => {
    window.heldFrames = [];
    window.askFrame = window.requestAnimationFrame;
    window.requestAnimationFrame = (f) => window.heldFrames.push(f);
  });
  await page.mouse.click(box.x + b.x + b.w / 2, box.y + b.y + b.h / 2);
  const stored = await page.evaluate(() => {
    const kept = localStorage.getItem("furnace-prices") || "";
    window.requestAnimationFrame = window.askFrame;
    window.heldFrames.forEach((f) => requestAnimationFrame(f));
    return kept;
  });
  h.check(stored.includes("boost=15000"), "kept under their own key at the press: " + stored);
  h.check((await boostPrice(page)) === "1.5 万金币", "one step up: " + (await boostPrice(page)));
  await reload(page);
  await unfoldPrices(page);
  h.check((await boostPrice(page)) === "1.5 万金币", "back after a reload: " + (await boostPrice(page)));
  await page.evaluate(() => localStorage.removeItem("furnace-session"));
  await reload(page);
  await unfoldPrices(page);
  h.check((await boostPrice(page)) === "1.5 万金币", "and with the kept game gone");
  await page.evaluate(() => localStorage.setItem("furnace-prices", "boost=-3"));
  await reload(page);
  await unfoldPrices(page);
  h.check((await boostPrice(page)) === "1.4 万金币", "prices that are not prices leave the built-in ones");
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
}

// Prices the storage refuses, full or off: the player is told in one line,
// however often they change; once the storage takes them again, leaving
// the page (hidden, or gone) keeps them and the line goes.
async function refusedPrices(browser, url) {
  const cases = [
    ["a full storage", "prices", "visibilitychange"],
    ["storage off", "disabled", "pagehide"],
  ];
  for (const [what, mode, leaving] of cases) {
    const page = await refusingPage(browser, url);
    await unfoldPrices(page);
    await page.evaluate((m) => (window.name = m), mode);
    await h.pressAdvisor(page, boostUp);
    await h.pressAdvisor(page, boostUp);
    h.check((await boostPrice(page)) === "1.6 万金币", `${what}: the prices change all the same`);
    const told = await page.$$eval("#notice p", (ps) => ps.filter((p) => p.dataset.kind === "prices").map((p) => p.textContent));
    h.check(told.length === 1 && told[0].includes("无法保存你设定的价格"), `${what}: the player is told, in one line: ${told}`);
    await page.evaluate(() => (window.name = ""));
    h.check((await page.evaluate(() => localStorage.getItem("furnace-prices"))) === null, `${what}: nothing kept yet`);
    await page.evaluate((event) => {
      if (event === "pagehide") window.dispatchEvent(new PageTransitionEvent("pagehide"));
      else document.dispatchEvent(new Event("visibilitychange"));
    }, leaving);
    const stored = (await page.evaluate(() => localStorage.getItem("furnace-prices"))) || "";
    h.check(stored.includes("boost=16000"), `${what}: kept on ${leaving} once the storage takes them: ${stored}`);
    h.check(!(await notice(page)).includes("价格"), `${what}: and the line goes: ${await notice(page)}`);
    h.check(page.problems.length === 0, `${what}: no errors in the page: ` + page.problems.join("; "));
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
}

module.exports = async function kept({ browser, url }) {
  await keptPrices(browser, url);
  await refusedPrices(browser, url);
  await refusedSave(browser, url);
  await twoTabs(browser, url);
  await restoredRun(browser, url);
  const page = await h.open(browser, url, { clock: true, keep: true, clean: true });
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
    const kept = JSON.parse(localStorage.getItem("furnace-session"));
    const bytes = Uint8Array.from(atob(kept.session), (c) => c.charCodeAt(0));
    bytes[15 + 8 + 8] = 9; // the profession, after the name, the layout and the piece
    kept.session = btoa(String.fromCharCode(...bytes));
    localStorage.setItem("furnace-session", JSON.stringify(kept));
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
