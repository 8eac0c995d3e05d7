// The page around the game's module: replays the session's paint lists on
// the canvases, turns left presses into presses at a logical point, keeps the
// one timer the session asks for, and shows the game-over box it holds.
import { AdvisorPanel } from "./advisor.js";
import { fontOf, measurer, replay } from "./draw.js";
import { Driver } from "./driver.js";
import { testHooks } from "./hooks.js";
import { KeptSession } from "./kept.js";
import { advisorWanted, listenForKeys, rememberAdvisor } from "./keys.js";
import { Pictures } from "./pictures.js";
import { reply, readOps, readTexts } from "./wire.js";

const WIDTH = 766;
const HEIGHT = 547;
// The advisor's actions, as the module numbers them (AdvisorAction).
const HIDE = 7;
const TOGGLE = 5;

const canvas = document.getElementById("screen");
// Pictures with translucent pixels are blended by hand, which reads the canvas back.
const ctx = canvas.getContext("2d", { willReadFrequently: true });
const boxEl = document.getElementById("box");
const endEl = document.getElementById("end");
const pictures = new Pictures(JSON.parse(document.getElementById("pictures").textContent).files);
const measure = measurer(document.createElement("canvas").getContext("2d"));

let game = null;
let driver = null;
let advisor = null;
let kept = null;
let ratio = 1;
let painted = false;
let paintQueued = false;

function sizeCanvas() {
  ratio = window.devicePixelRatio || 1;
  pictures.setRatio(ratio);
  canvas.width = Math.round(WIDTH * ratio);
  canvas.height = Math.round(HEIGHT * ratio);
}

function paint() {
  const missing = replay(ctx, readOps(reply(game, game._web_paint())), ratio, pictures);
  if (missing.length) pictures.whenLoaded(missing).then(queuePaint);
  if (!painted) {
    painted = true;
    window.furnace.firstFrame = performance.now();
    document.documentElement.dataset.painted = "1";
  }
}

// The window and the advisor in one animation frame, however many changes
// came before it.
function queuePaint() {
  if (paintQueued) return;
  paintQueued = true;
  requestAnimationFrame(() => {
    paintQueued = false;
    paint();
    advisor.paint(ratio);
    kept.save();
  });
}

// The second press of a double-click does nothing: a double-click is one click.
const secondPress = (event) => event.detail > 1 && event.detail % 2 === 0;

function press(event) {
  if (event.button !== 0 || !boxEl.hidden || secondPress(event)) return;
  event.preventDefault();
  const r = canvas.getBoundingClientRect();
  driver.press(((event.clientX - r.left) * WIDTH) / r.width, ((event.clientY - r.top) * HEIGHT) / r.height);
  const box = reply(game, game._web_box());
  if (box.size === 0) return;
  // The window behind the box already shows what the press did.
  paint();
  showBox(readTexts(box));
}

function pressAdvisor(event) {
  if (event.button !== 0 || !boxEl.hidden || secondPress(event)) return;
  event.preventDefault();
  const r = advisor.canvas.getBoundingClientRect();
  const hit = advisor.buttonAt(event.clientX - r.left, event.clientY - r.top);
  if (hit) driver.act(hit.action);
}

function showBox([title, text]) {
  document.getElementById("box-title").textContent = title;
  document.getElementById("box-text").textContent = text;
  boxEl.hidden = false;
  document.getElementById("box-ok").focus();
}

function closeBox() {
  boxEl.hidden = true;
  driver.dismissBox();
  // The desktop program ends here; the page keeps the final state.
  if (game._web_ended()) {
    endEl.hidden = false;
    document.getElementById("restart").focus();
  }
}

function restart() {
  driver.newGame();
  endEl.hidden = true;
}

function toggleAdvisor() {
  driver.act(TOGGLE);
  rememberAdvisor(advisor.shown);
  advisor.paint(ratio, true);
}

// A move to a screen of another density repaints with its pictures.
function watchRatio() {
  matchMedia(`(resolution: ${ratio}dppx)`).addEventListener(
    "change",
    () => {
      sizeCanvas();
      pictures.loadAll();
      queuePaint();
      watchRatio();
    },
    { once: true }
  );
}

async function main() {
  ratio = window.devicePixelRatio || 1;
  pictures.setRatio(ratio);
  // Every frame needs the background; it need not wait for the module.
  pictures.get("background.png");
  const faces = Promise.all([document.fonts.load(fontOf(0, 12, true), "中"), document.fonts.load(fontOf(1, 21, true), "中")]);
  game = await createFurnace({
    furnaceTextWidth: measure.width,
    furnaceFontMetrics: measure.metrics,
  });
  performance.mark("furnace-module");
  document.title = reply(game, game._web_title()).text();
  driver = new Driver(game, queuePaint);
  const aside = document.getElementById("advisor");
  advisor = new AdvisorPanel(game, aside, document.getElementById("advisor-screen"), pictures, HEIGHT);
  window.furnace = Object.assign(window.furnace, testHooks({ game, driver, advisor }));
  kept = new KeptSession(game);
  const back = kept.restore(driver.now());
  if (back && !back.restored) {
    console.warn("the kept session was dropped: " + back.why);
    const notice = document.getElementById("notice");
    notice.textContent = "上次保存的进度无法读取，已从头开始。";
    notice.hidden = false;
  }
  if (!(back && back.restored) && !advisorWanted()) driver.act(HIDE);
  // A reload, a swipe back or a closed tab: the session as it stands.
  window.addEventListener("pagehide", () => kept.save());
  document.addEventListener("visibilitychange", () => kept.save());
  sizeCanvas();
  await faces;
  measure.forget();
  const first = readOps(reply(game, game._web_paint()));
  await pictures.whenLoaded(first.filter((op) => op.kind === "picture").map((op) => op.asset));
  performance.mark("furnace-assets");
  paint();
  kept.save();
  driver.schedule(game._web_next_due());
  canvas.addEventListener("mousedown", press);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  advisor.canvas.addEventListener("mousedown", pressAdvisor);
  advisor.canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  document.getElementById("box-ok").addEventListener("click", closeBox);
  document.getElementById("restart").addEventListener("click", restart);
  listenForKeys({ boxOpen: () => !boxEl.hidden, closeBox, toggleAdvisor });
  watchRatio();
  advisor.paint(ratio);
  // The rest once the first frame is on the screen.
  requestAnimationFrame(() => {
    window.furnace.firstFrameShown = performance.now();
    setTimeout(() => pictures.loadAll(), 0);
    setTimeout(() => game._web_warm_up(), 0);
  });
  window.furnace.ready = true;
}

window.furnace = { ready: false, firstFrame: 0 };
main().catch((e) => {
  console.error(e);
  document.documentElement.dataset.failed = String(e);
});
