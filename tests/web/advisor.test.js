// The advisor's panel beside the game, driven with real pointer events: it
// shows the piece's exact figures, follows the ticks of an auto run, F2
// hides and shows it without touching the game, its speed buttons set the
// pace of auto runs (即时 runs to +10 in the click), and 按建议放置 moves
// the boost count through the panel's + and −. The advisor draws no roll.
"use strict";

const h = require("./harness");

const { AT, advisor, lines, pressAdvisor: pressButton } = h;
const draws = (page) => page.evaluate(() => furnace.draws().length);

// The figure painted right after a label, or null.
function figureAfter(panel, label, from = 0) {
  const i = panel.text.indexOf(label, from);
  return i < 0 ? null : panel.text[i + 1];
}

// The figures in the columns right after a label, joined by " · ".
function columnsAfter(panel, label, count, from = 0) {
  const i = panel.text.indexOf(label, from);
  return i < 0 ? null : panel.text.slice(i + 1, i + 1 + count).join(" · ");
}

function boostCount(stateLines) {
  const line = stateLines.find((l) => l.startsWith("sxgs "));
  const m = line && line.match(/"(\d+)"/);
  return m ? Number(m[1]) : null;
}

// 16× pressed 0.4 s into a run at the game's pace: the next attempt comes at
// once and never two in one frame; 即时 then ends the run inside the press.
async function speedMidRun(browser, url) {
  const page = await h.open(browser, url, { clock: true });
  let clock = 0;
  const attempts = async () => {
    const panel = await advisor(page);
    const figure = figureAfter(panel, "本轮已加工");
    return figure ? Number.parseInt(figure, 10) : 0;
  };
  const tick = async () => {
    clock += 16;
    await page.setClock(clock);
    await page.evaluate(() => furnace.catchUp());
  };
  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(page, ...p);
  await page.evaluate((d) => furnace.script(d), h.fairDraws(30000, 7));
  await h.click(page, ...AT.auto);
  while (clock < 400) await tick();
  h.check((await attempts()) === 0, "no attempt in the first 0.4 s at 1×");
  await pressButton(page, "16×");
  const pressed = clock;
  let seen = 0;
  while (seen === 0 && clock < pressed + 1000) {
    await tick();
    seen = await attempts();
  }
  h.check(seen === 1 && clock - pressed <= 200, `the first attempt at 16× came ${clock - pressed} ms after the press`);
  for (let i = 0; i < 20; i++) {
    const before = await attempts();
    await tick();
    const after = await attempts();
    h.check(after - before <= 1, `never two attempts in one frame (${before} to ${after} at ${clock} ms)`);
  }
  await pressButton(page, "即时");
  const after = await lines(page);
  h.check(!after.includes("timer zidong"), "即时 ends the run inside the press");
  h.check(after.some((l) => l.includes("【系统】自动完成")), "the run ends as it would at the game's pace");
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
}

// After a successful punch the panel turns − off while the count stays, as
// the game does: 按建议放置 still brings 1 or 3 placed down to the plan's 0.
// With the statistics window up no press reaches the panel, and the button
// is drawn off.
async function placeAfterASuccess(browser, url) {
  const page = await h.open(browser, url, { clock: true });
  let clock = 0;
  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece, AT.punchingFurnace]) await h.click(page, ...p);
  for (const placed of [1, 3]) {
    for (let i = 0; i < placed; i++) await h.click(page, ...AT.plus);
    await page.evaluate(() => furnace.script([0, 0.99]));
    await h.click(page, ...AT.punch);
    clock += 1500;
    await page.setClock(clock);
    await page.evaluate(() => furnace.catchUp());
    h.check(boostCount(await lines(page)) === placed, `${placed} placed stay after the punch`);
    const panel = await advisor(page);
    h.check(figureAfter(panel, "建议") === "0 个", `none suggested for the next hole (${placed} placed)`);
    await pressButton(page, "按建议放置");
    h.check(boostCount(await lines(page)) === 0, `按建议放置 brings ${placed} placed down to 0`);
  }
  await h.click(page, ...AT.plus);
  await h.click(page, ...AT.query);
  const button = (await advisor(page)).buttons.find((b) => b.label === "按建议放置");
  h.check(button && button.disabled, "with the statistics window up 按建议放置 is drawn off");
  await pressButton(page, "按建议放置");
  h.check(boostCount(await lines(page)) === 1, "and a press on it changes nothing");
  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();
}

module.exports = async function advisorPanel({ browser, url }) {
  const page = await h.open(browser, url, { clock: true });
  let clock = 0;
  const wait = async (ms) => {
    clock += ms;
    await page.setClock(clock);
    await page.evaluate(() => furnace.catchUp());
  };

  let panel = await advisor(page);
  h.check(panel.shown && panel.text.includes("赔率顾问"), "before a profession the panel says what it will show");
  const beside = await page.evaluate(() => {
    const game = document.getElementById("screen").getBoundingClientRect();
    const aside = document.getElementById("advisor").getBoundingClientRect();
    return aside.left >= game.right && aside.top === game.top;
  });
  h.check(beside, "in a wide window the panel stands beside the canvas");

  for (const p of [AT.credit, AT.sorcerer, AT.firstPiece]) await h.click(page, ...p);
  panel = await advisor(page);
  h.check(panel.text.includes("逐星揽月 +0"), "the chosen piece heads the panel: " + panel.text.slice(5, 6));
  const toTen = panel.text.indexOf("到 +10");
  h.check(
    toTen >= 0 && columnsAfter(panel, "次数", 3, toTen) === "362.8 · 255 · 820",
    "a fresh piece's attempts to +10: " + columnsAfter(panel, "次数", 3, toTen)
  );
  h.check(figureAfter(panel, "本次成功率") === "100%", "this attempt's chance at +0");

  // F2 hides and shows the panel; the game's window stays as it was.
  {
    const before = await lines(page);
    const drawn = await draws(page);
    await page.keyboard.press("F2");
    h.check(!(await advisor(page)).shown, "F2 hides the panel");
    h.check(JSON.stringify(await lines(page)) === JSON.stringify(before), "hiding changes nothing in the game");
    await page.keyboard.press("F2");
    const again = await advisor(page);
    h.check(again.shown && JSON.stringify(again.text) === JSON.stringify(panel.text), "F2 shows it as it was");
    h.check(JSON.stringify(await lines(page)) === JSON.stringify(before), "showing changes nothing in the game");
    h.check((await draws(page)) === drawn, "the panel draws no roll");
  }

  // At the game's pace the panel follows every tick of the run.
  await page.evaluate(() => furnace.script([0]));
  await h.click(page, ...AT.auto);
  panel = await advisor(page);
  h.check(figureAfter(panel, "本轮已加工") === "0 次", "a run starts with no attempt: " + figureAfter(panel, "本轮已加工"));
  await wait(1500);
  panel = await advisor(page);
  h.check(figureAfter(panel, "本轮已加工") === "1 次", "the tick shows at once: " + figureAfter(panel, "本轮已加工"));
  h.check(panel.text.includes("逐星揽月 +1"), "the piece is at +1 after the tick");
  await h.click(page, ...AT.cancel);

  // 即时: the whole run to +10 happens in the click: nine successes, and
  // the hidden roll at +10, which reveals nothing.
  await pressButton(page, "即时");
  await page.evaluate(() => furnace.script([...Array(9).fill(0), 0.99]));
  const drawnBefore = await draws(page);
  await h.click(page, ...AT.auto);
  const after = await lines(page);
  h.check(!after.includes("timer zidong"), "the instant run is over when the click returns");
  h.check(after.some((l) => l.includes("【系统】自动完成")), "the log says the run is done");
  h.check((await draws(page)) === drawnBefore + 10, "nine attempts from +1 to +10 and the hidden roll");
  panel = await advisor(page);
  h.check(panel.text.includes("逐星揽月 +10"), "the panel shows the piece at +10");
  h.check(!panel.text.includes("到 +10"), "a target reached is left out");
  // Ten attempts to +10: luckier than nearly every player, in the one luck
  // figure's words, and never 100 %.
  const luck = panel.text.find((t) => /的玩家运气/.test(t)) || "";
  h.check(/^比 99\.[0-9]+% 的玩家运气好$/.test(luck), "the luck line: " + luck);
  await pressButton(page, "1×");

  // 按建议放置 through + and −: a piece with three holes has the fourth
  // planned with one boost item, and a fresh count of three goes down to it.
  await h.click(page, ...AT.punchingFurnace);
  panel = await advisor(page);
  h.check(figureAfter(panel, "建议") === "0 个", "no boost item suggested for the first hole");
  for (let hole = 1; hole <= 3; hole++) {
    await page.evaluate(() => furnace.script([0, 0.99]));
    await h.click(page, ...AT.punch);
    await wait(1500);
  }
  panel = await advisor(page);
  h.check(panel.text.includes("已打孔") && figureAfter(panel, "已打孔") === "3/7", "three holes punched");
  // A fresh piece's plan places one; a piece at +10 is worth more, and gets at least that.
  const suggested = parseInt(figureAfter(panel, "建议") || "", 10);
  h.check(suggested >= 1, "at least one boost item suggested for the fourth hole of a +10 piece: " + suggested);
  const drawn = await draws(page);
  h.check(boostCount(await lines(page)) === 0, "no boost item placed yet");
  await pressButton(page, "按建议放置");
  h.check(boostCount(await lines(page)) === suggested, "按建议放置 places the suggested count");
  for (let i = 0; i < 3; i++) await h.click(page, ...AT.plus);
  h.check(boostCount(await lines(page)) === suggested + 3, "+ three times more");
  await pressButton(page, "按建议放置");
  const placed = await lines(page);
  h.check(boostCount(placed) === suggested, "按建议放置 goes back down through −");
  panel = await advisor(page);
  h.check(panel.text.includes("第 4 孔") && figureAfter(panel, "现在") === `${suggested} 个`, "the panel follows the count");
  const chances = columnsAfter(panel, "现在", 3) || "";
  h.check(new RegExp(`^${suggested} 个 · [0-9.]+% · [0-9.]+%$`).test(chances), "a hole's chances per attempt: " + chances);
  h.check((await draws(page)) === drawn, "placing draws no roll");

  h.check(page.problems.length === 0, "no errors in the page: " + page.problems.join("; "));
  await page.close();

  await speedMidRun(browser, url);
  await placeAfterASuccess(browser, url);

  // In a narrow window the panel opens as a sheet over the lower part of the
  // screen, and the game stays whole on the screen.
  const narrow = await h.open(browser, url, { width: 800, height: 600 });
  const sheet = await narrow.evaluate(() => {
    const game = document.getElementById("screen").getBoundingClientRect();
    const aside = document.getElementById("advisor");
    const r = aside.getBoundingClientRect();
    return {
      sheet: aside.classList.contains("sheet"),
      bottom: Math.abs(r.bottom - innerHeight) < 1,
      gameWhole: game.left >= 0 && game.right <= innerWidth && game.top >= 0 && game.bottom <= innerHeight,
    };
  });
  h.check(sheet.sheet && sheet.bottom, "in a narrow window the panel is a sheet at the bottom: " + JSON.stringify(sheet));
  h.check(sheet.gameWhole, "and the game stays whole on the screen");

  // Hidden with F2, it stays hidden on the next visit until F2 again.
  await narrow.keyboard.press("F2");
  h.check(!(await advisor(narrow)).shown, "F2 hides the panel");
  await narrow.close();
  const next = await h.open(browser, url);
  h.check(!(await advisor(next)).shown, "the next visit remembers the hidden panel");
  await next.keyboard.press("F2");
  h.check((await advisor(next)).shown, "F2 shows it again");
  await next.close();
  const third = await h.open(browser, url);
  h.check((await advisor(third)).shown, "and the visit after shows it");
  await third.close();
};
