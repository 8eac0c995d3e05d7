// The page around the game's module: replays the session's paint lists on
// the canvases, turns left presses into presses at a logical point, keeps the
// one timer the session asks for, and shows the game-over box it holds
// and the help.
import { AdvisorPanel } from "./advisor.js";
import { BoxLayer } from "./box.js";
import { View, listenToFingers } from "./camera.js";
import { fontOf, measurer, replay } from "./draw.js";
import { Driver } from "./driver.js";
import { testHooks } from "./hooks.js";
import { KeptPrices, KeptSession } from "./kept.js";
import { advisorWanted, hasKeyboard, listenForKeys, rememberAdvisor } from "./keys.js";
import { fit, showLayout, viewport } from "./layout.js";
import { Notices } from "./notice.js";
import { Pictures } from "./pictures.js";
import { learnKinds, readNumbers, readOps, reply } from "./wire.js";

const stage = document.getElementById("stage");
const gameEl = document.getElementById("game");
const canvas = document.getElementById("screen");
// Pictures with translucent pixels are blended by hand, which reads the canvas back.
const ctx = canvas.getContext("2d", { willReadFrequently: true });
const boxEl = document.getElementById("box");
const toggleButton = document.getElementById("advisor-toggle");
const endEl = document.getElementById("end");
const noticeEl = document.getElementById("notice");
const stripEl = document.getElementById("advisor-strip");
const handleEl = document.getElementById("advisor-handle");
const wholeButton = document.getElementById("view-whole");
// What the strip says before there is a piece to give odds for: the page's own line.
const stripWaiting = stripEl.querySelector(".strip-text").textContent;
// How far down a finger swipes to fold the sheet.
const SWIPE = 48;
const deviceRatio = () => window.devicePixelRatio || 1;
// The site's pictures and, under this build's names, the files the page fetches itself.
const site = JSON.parse(document.getElementById("pictures").textContent);
const pictures = new Pictures(site.files, site.site["png_worker.js"]);
const measure = measurer(document.createElement("canvas").getContext("2d"));

let game = null;
let driver = null;
let advisor = null;
let boxes = null;
let numbers = null; // the module's numbers for actions, keys and draw kinds (web_numbers)
let kept = null;
let prices = null; // the player's prices, kept apart from the game
let view = null; // the module's camera, as it last gave it
let ratio = 1; // device pixels to the logical one
let strip = false; // the advisor folded to a strip at the foot (a phone held upright)
let sheetOpen = false; // the strip opened into the sheet
let started = false; // the first frame is painted: later layouts repaint
let painted = false;
let windowDirty = true; // the window needs painting at the next frame
let paintQueued = false;
// A notice comes or goes: the game makes room for it.
const notices = new Notices(noticeEl, () => advisor && applyLayout());

// The height of the lines the page shows besides the game and its button:
// the notices above it, 重新开始 below it.
function linesHeight() {
  let sum = 0;
  for (const el of [noticeEl, endEl]) {
    if (el.hidden) continue;
    const style = getComputedStyle(el);
    sum += el.getBoundingClientRect().height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
  }
  return sum;
}

// The game's box sized to the screen, its canvas's pixels the device's own
// so that text and pictures stay sharp, the module's camera showing the
// window in it; the advisor beside it, as a sheet, or as a strip.
function applyLayout() {
  const f = fit(viewport(), advisor.shown, linesHeight());
  showLayout(f);
  gameEl.style.width = f.box.width + "px";
  gameEl.style.height = f.box.height + "px";
  canvas.style.width = f.box.width + "px";
  canvas.style.height = f.box.height + "px";
  canvas.width = Math.round(f.box.width * deviceRatio());
  canvas.height = Math.round(f.box.height * deviceRatio());
  game._web_view_box(f.box.width, f.box.height);
  readView();
  stage.classList.toggle("beside", f.beside);
  strip = f.strip;
  if (!strip) sheetOpen = false;
  showStrip();
  advisor.element.classList.toggle("sheet", !f.beside);
  advisor.place(f.advisor, f.beside);
  if (!started) return;
  paint();
  advisor.paint(deviceRatio(), true);
  boxes.paint();
}

// The view the camera gives now, with the pictures for its scale and the
// button that shows the whole window while it does not.
function readView() {
  view.read();
  ratio = deviceRatio() * view.scale;
  pictures.setRatio(ratio);
  wholeButton.hidden = !view.zoomed;
}

// The camera moved: a pinch, a pan, a double tap, a panel framed.
function viewMoved() {
  readView();
  queuePaint();
}

// On a phone held upright the advisor is folded to a strip at the foot,
// its one line the module's; a tap opens the sheet, its handle closes it.
function showStrip() {
  const folded = strip && !sheetOpen;
  advisor.folded = folded;
  stripEl.hidden = !folded || !advisor.shown;
  handleEl.hidden = !strip;
  stripEl.setAttribute("aria-expanded", "false");
  if (!stripEl.hidden) {
    const line = reply(game, game._web_strip()).text() || stripWaiting;
    const text = stripEl.querySelector(".strip-text");
    if (text.textContent !== line) text.textContent = line;
  }
}

function openSheet(open) {
  if (!strip || sheetOpen === open) return;
  sheetOpen = open;
  showStrip();
  advisor.paint(deviceRatio(), true);
  (open ? handleEl : stripEl).focus({ preventScroll: true });
}

function paint() {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  const origin = { x: Math.round(view.x * deviceRatio()), y: Math.round(view.y * deviceRatio()) };
  const missing = replay(ctx, readOps(reply(game, game._web_paint())), ratio, pictures, origin);
  if (missing.length) pictures.whenLoaded(missing).then(queuePaint);
  if (!painted) {
    painted = true;
    window.furnace.firstFrame = performance.now();
    document.documentElement.dataset.painted = "1";
  }
}

// The window and the advisor in one animation frame, however many changes
// came before it.
// The advisor alone (its figures came): the window is not painted again,
// which on a phone's processor is the frame's longest part.
function queuePaint(windowToo = true) {
  windowDirty = windowDirty || windowToo;
  if (paintQueued) return;
  paintQueued = true;
  requestAnimationFrame(() => {
    paintQueued = false;
    if (document.documentElement.dataset.stopped) return;
    if (windowDirty) paint();
    windowDirty = false;
    advisor.paint(deviceRatio());
    if (strip) showStrip();
    kept.save();
  });
}

// The second press of a mouse's double-click does nothing: a double-click is
// one click. Taps are not mouse clicks: every tap is one press.
const secondPress = (event) => event.detail > 1 && event.detail % 2 === 0;

function mousePress(event) {
  if (event.button !== 0 || secondPress(event)) return;
  event.preventDefault();
  pressAt(event.clientX, event.clientY);
}

function pressAt(clientX, clientY) {
  if (boxes.open) return;
  const r = canvas.getBoundingClientRect();
  const p = view.toLogical(clientX - r.left, clientY - r.top);
  driver.press(p.x, p.y);
}

// After anything that may have changed what is shown: a repaint, the
// camera following a panel that opened or closed, and the game-over box
// once the session holds one.
function changed() {
  if (view && game._web_view_follow()) readView();
  queuePaint();
  // The window behind the box already shows what brought it.
  if (boxes.followGame()) paint();
}

// One of the advisor's actions. A price it changed is kept at once: the
// next frame may never come for a page that is being left.
function act(action) {
  driver.act(action);
  prices.save();
}

function pressAdvisorAt(clientX, clientY) {
  if (boxes.open) return;
  const r = advisor.canvas.getBoundingClientRect();
  const hit = advisor.buttonAt(clientX - r.left, clientY - r.top);
  if (hit) act(hit.action);
}

// The advisor's panel: the mouse presses its buttons and the wheel scrolls
// it; a finger taps a button or drags the panel's content.
function listenToAdvisor() {
  const panel = advisor.canvas;
  panel.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || secondPress(event)) return;
    event.preventDefault();
    pressAdvisorAt(event.clientX, event.clientY);
  });
  panel.addEventListener(
    "wheel",
    (event) => {
      if (advisor.wheel(notches(event))) {
        event.preventDefault();
        advisor.paint(deviceRatio());
      }
    },
    { passive: false }
  );
  let touch = null;
  panel.addEventListener(
    "touchstart",
    (event) => {
      if (event.touches.length !== 1) return;
      event.preventDefault();
      const t = event.touches[0];
      touch = { x: t.clientX, y: t.clientY, lastY: t.clientY, moved: false };
    },
    { passive: false }
  );
  panel.addEventListener(
    "touchmove",
    (event) => {
      if (!touch || event.touches.length !== 1) return;
      event.preventDefault();
      const y = event.touches[0].clientY;
      if (Math.abs(y - touch.y) > numbers.scroll.dragStart) touch.moved = true;
      // A swipe down at the top of the sheet folds it back into the strip.
      if (strip && touch.moved && advisor.scroll <= 0 && y - touch.y > SWIPE) {
        touch = null;
        openSheet(false);
        return;
      }
      if (touch.moved && advisor.drag(touch.lastY - y)) advisor.paint(deviceRatio());
      touch.lastY = y;
    },
    { passive: false }
  );
  panel.addEventListener("touchend", (event) => {
    if (touch && !touch.moved) {
      event.preventDefault();
      pressAdvisorAt(touch.x, touch.y);
    }
    touch = null;
  });
  panel.addEventListener("contextmenu", (e) => e.preventDefault());
}

// The sheet's handle: a tap or a swipe down folds it into the strip.
function listenToSheet() {
  stripEl.addEventListener("click", () => openSheet(true));
  handleEl.addEventListener("click", () => openSheet(false));
  let startY = null;
  handleEl.addEventListener("touchstart", (event) => (startY = event.touches[0].clientY), { passive: true });
  handleEl.addEventListener(
    "touchmove",
    (event) => {
      if (startY === null) return;
      event.preventDefault();
      if (event.touches[0].clientY - startY > SWIPE) {
        startY = null;
        openSheet(false);
      }
    },
    { passive: false }
  );
  handleEl.addEventListener("touchend", () => (startY = null));
  wholeButton.addEventListener("click", () => {
    game._web_view_whole();
    viewMoved();
  });
}

// A wheel's turn in notches, as the desktop counts them (120ths of its
// delta), down positive; from its lines or pixels where the browser gives
// no such delta.
function notches(event) {
  if (event.wheelDeltaY) return -event.wheelDeltaY / 120;
  return event.deltaMode === 1 ? event.deltaY / 3 : event.deltaY / 100;
}

// The box's buttons: 确定 (the first) closes it.
function listenToBox() {
  const surface = document.getElementById("box-screen");
  const press = (x, y) => {
    if (boxes.buttonAt(x, y) === 0) closeBox();
  };
  surface.addEventListener("mousedown", (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    press(event.clientX, event.clientY);
  });
  surface.addEventListener(
    "touchstart",
    (event) => {
      if (event.touches.length !== 1) return;
      event.preventDefault();
      press(event.touches[0].clientX, event.touches[0].clientY);
    },
    { passive: false }
  );
  surface.addEventListener("contextmenu", (e) => e.preventDefault());
}

// While the box is up the focus stays on its one button.
function trapFocus(event) {
  if (boxEl.hidden || event.key !== "Tab") return;
  event.preventDefault();
  document.getElementById("box-ok").focus();
}

function closeBox() {
  if (boxes.close() !== "over") return;
  driver.dismissBox();
  // The desktop program ends here; the page keeps the final state.
  if (game._web_ended()) {
    endEl.hidden = false;
    applyLayout();
    document.getElementById("restart").focus();
  }
}

function restart() {
  driver.newGame();
  endEl.hidden = true;
  applyLayout();
}

function toggleAdvisor() {
  driver.act(numbers.action.toggle);
  rememberAdvisor(advisor.shown);
  toggleButton.setAttribute("aria-pressed", String(advisor.shown));
  applyLayout();
}

// The site kept for offline play, with the pictures of the screen's ratio.
// A page opened from a file has no worker; one that does not install only
// means no offline play.
function keepOffline() {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
  navigator.serviceWorker
    .register(`sw.js?dense=${ratio > 1 ? 1 : 0}`)
    .catch((e) => console.warn(`the game will not play offline: ${e}`));
}

// A move to a screen of another density repaints with its pictures.
function watchRatio() {
  matchMedia(`(resolution: ${deviceRatio()}dppx)`).addEventListener(
    "change",
    () => {
      applyLayout();
      pictures.loadAll();
      keepOffline();
      watchRatio();
    },
    { once: true }
  );
}

// The game's faces (0 Song, 1 Kai), each a promise that it came; one that
// does not come is no reason to stop: the system's Chinese face stands in.
function loadFaces() {
  return [fontOf(0, 12, true), fontOf(1, 21, true)].map((font) =>
    document.fonts.load(font, "加").then(
      (found) =>
        found.some((face) => face.status === "loaded") ||
        console.warn(`the face of ${font} did not load; the system's stands in`),
      (e) => console.warn(`the face of ${font} did not load (${e}); the system's stands in`)
    )
  );
}

// Texts the module measured before a face came are measured again in it.
function measureAgain() {
  measure.forget();
  game._web_faces_loaded();
}

// When a kept game was saved, as a player says it: 12月14日 09:41.
function savedWhen(ms) {
  const d = new Date(ms);
  const two = (n) => String(n).padStart(2, "0");
  return `${d.getMonth() + 1}月${d.getDate()}日 ${two(d.getHours())}:${two(d.getMinutes())}`;
}

// What the notices say of the kept game: one that could not be read, one
// older than the game the player last saw, progress or prices this device
// refuses.
function keptNotices() {
  kept.onRefused = () => notices.show("storage", "此设备无法保存进度，游戏可以继续，但离开页面后进度不会保留。");
  kept.onKeptAgain = () => notices.hide("storage");
  prices.onRefused = () => notices.show("prices", "此设备无法保存你设定的价格，离开页面后将恢复为默认价格。");
  prices.onKeptAgain = () => notices.hide("prices");
  kept.onTaken = () => {
    driver.stop();
    document.getElementById("elsewhere").hidden = false;
    document.getElementById("take-back").focus();
  };
  // Taking the game back is a visit of its own: the newest tab holds it,
  // with the game as the other tab left it.
  document.getElementById("take-back").addEventListener("click", () => location.reload());
}

// The last visit's session, when there is one the game can use; the
// advisor's shown or hidden as the player left it. This tab takes the game
// from any other first.
function restoreKept() {
  prices = new KeptPrices(game);
  prices.restore();
  kept = new KeptSession(game);
  keptNotices();
  kept.take();
  const back = kept.restore(driver.now());
  if (back && !back.restored) {
    console.warn("the kept session was dropped: " + back.why);
    notices.show("kept", back.older ? "上次的进度没能保存在此设备上，已从头开始。" : "上次保存的进度无法读取，已从头开始。");
  } else if (back && back.older) {
    const when = back.saved ? savedWhen(back.saved) : "之前";
    const what = back.what ? `（${back.what}）` : "";
    notices.show("kept", `已恢复${when}保存的游戏${what}，之后的进度没能保存在此设备上。`);
  }
  if (!(back && back.restored) && !advisorWanted()) driver.act(numbers.action.hide);
  toggleButton.setAttribute("aria-pressed", String(advisor.shown));
  // A reload, a swipe back, a closed tab or another app: the session and
  // the prices as they stand.
  const leaving = () => {
    kept.save();
    prices.save();
  };
  window.addEventListener("pagehide", leaving);
  document.addEventListener("visibilitychange", leaving);
}

// Pictures that did not come after the first screen: the window goes on
// without them, says so once, and tries again on 重试.
function watchPictures() {
  pictures.onLost = () => {
    notices.show("pictures", "部分图片没有加载，画面不完整。", {
      label: "重试",
      run: () => {
        notices.hide("pictures");
        pictures.retry();
        queuePaint();
        advisor.paint(deviceRatio(), true);
      },
    });
  };
}

function listen() {
  canvas.addEventListener("mousedown", mousePress);
  listenToFingers(canvas, { game, view, driver, moved: viewMoved, blocked: () => boxes.open });
  listenToSheet();
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  listenToAdvisor();
  toggleButton.addEventListener("click", toggleAdvisor);
  document.getElementById("help-toggle").addEventListener("click", () => boxes.showHelp());
  listenToBox();
  window.addEventListener("resize", applyLayout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", applyLayout);
  document.getElementById("box-ok").addEventListener("click", closeBox);
  document.getElementById("restart").addEventListener("click", restart);
  listenForKeys({
    keys: numbers.key,
    commands: numbers.command,
    command: (key) => game._web_key(key, boxes.open ? 1 : 0),
    closeBox,
    help: () => boxes.showHelp(),
    toggleAdvisor,
  });
  window.addEventListener("keydown", trapFocus);
  watchRatio();
}

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// The advisor readied for the player's first choice, a step a task.
function warmUp(step = 0) {
  if (game._web_warm_up(step)) setTimeout(() => warmUp(step + 1), 0);
}

async function main() {
  // A fresh game's first frame needs the background and the welcome
  // screen's pictures; they need not wait for the module. The ratio is the
  // screen's at the scale the game will have.
  pictures.setRatio((deviceRatio()) * fit(viewport(), advisorWanted()).scale);
  pictures.whenFirstLoaded(site.first);
  const faces = loadFaces();
  const facesIn = faces.map(() => false);
  faces.forEach((face, i) => face.then(() => (facesIn[i] = true)));
  if (typeof createFurnace !== "function") throw new Error("furnace.js did not load");
  game = await createFurnace({
    furnaceTextWidth: measure.width,
    furnaceFontMetrics: measure.metrics,
    locateFile: (file) => site.site[file] || file,
    onAbort: (what) => stopped(what),
  });
  performance.mark("furnace-module");
  document.title = reply(game, game._web_title()).text();
  numbers = readNumbers(reply(game, game._web_numbers()));
  learnKinds(numbers.kind);
  driver = new Driver(game, changed, () => queuePaint(false));
  view = new View(game);
  pictures.onSharper = queuePaint;
  advisor = new AdvisorPanel(game, document.getElementById("advisor"), document.getElementById("advisor-screen"), pictures);
  advisor.onAction = act;
  // Its figures worked out a slice at a time, on the page's one timer.
  advisor.laidOut = () => driver.schedule(game._web_next_due());
  boxes = new BoxLayer(game, boxEl, document.getElementById("box-screen"), pictures);
  game._web_set_keyboard(hasKeyboard() ? 1 : 0);
  window.furnace = Object.assign(window.furnace, testHooks({ game, driver, advisor, pictures, boxes, view, canvas, painting: () => paintQueued }));
  restoreKept();
  // The layout and the first frame's content in tasks of their own: on a
  // phone's processor each takes tens of milliseconds, and together they
  // would hold a tap or a frame of the browser's for over a hundred.
  await nextTask();
  applyLayout();
  await nextTask();
  // The first frame's pictures load beside the faces it writes in: what a
  // frame shows does not depend on how wide its texts are. The welcome
  // screen writes in the Kai face alone; the Song face, three times its
  // bytes, comes after that frame.
  const ops = readOps(reply(game, game._web_paint()));
  const first = ops.filter((op) => op.kind === "picture").map((op) => op.asset);
  const firstFaces = [...new Set(ops.filter((op) => op.text).map((op) => op.face))];
  const firstPictures = pictures.whenFirstLoaded(first);
  if (firstFaces.some((f) => !facesIn[f])) {
    await Promise.all(firstFaces.map((f) => faces[f]));
    measureAgain();
  }
  await firstPictures;
  const lost = first.filter((name) => !pictures.loaded(name));
  if (lost.length) throw new Error("pictures did not load: " + lost.join(", "));
  performance.mark("furnace-assets");
  window.furnace.firstPictures = first;
  paint();
  started = true;
  watchPictures();
  driver.release();
  listen();
  // Every face in: what was written without one is measured and painted again.
  if (facesIn.some((f) => !f)) {
    Promise.all(faces).then(() => {
      measureAgain();
      queuePaint();
      boxes.paint();
    });
  }
  // The advisor's first figures and the kept session each in a task of
  // their own, so that none holds the first frame or a press for long. The
  // advisor writes in the Song face: it shows once that has come.
  await nextTask();
  await faces[0];
  advisor.paint(deviceRatio());
  // From now on the advisor's element says whether it shows (style.css).
  document.documentElement.dataset.advisorPainted = "1";
  await nextTask();
  kept.save();
  // The rest once the first frame is on the screen.
  requestAnimationFrame(() => {
    window.furnace.firstFrameShown = performance.now();
    setTimeout(() => pictures.loadAll(), 0);
    setTimeout(warmUp, 0);
    setTimeout(keepOffline, 0);
  });
  window.furnace.ready = true;
}

// The game could not start: said in the game's look, with another try (the
// page's own script, index.html, which does not wait for any module).
function failed(e) {
  console.error(e);
  window.loadFailed(e);
}

// The module stopped while playing (out of memory, or a fault): nothing it
// says can be trusted any more, the advisor's figures least of all. The page
// stops asking it, says so over everything and offers a reload; what was
// saved before stands, and nothing is saved from here on.
function stopped(why) {
  if (document.documentElement.dataset.stopped) return;
  document.documentElement.dataset.stopped = String(why);
  console.error(`the game stopped: ${why}`);
  if (driver) driver.stop();
  if (kept) kept.stop();
  document.getElementById("stopped").hidden = false;
  const reload = document.getElementById("reload");
  reload.addEventListener("click", () => location.reload());
  reload.focus();
}
// Faults other than an abort reach the page as uncaught errors.
const isFault = (e) => e instanceof WebAssembly.RuntimeError;
addEventListener("error", (event) => isFault(event.error) && stopped(event.error.message));
addEventListener("unhandledrejection", (event) => isFault(event.reason) && stopped(event.reason.message));

window.furnace = { ready: false, firstFrame: 0 };
main().catch(failed);
