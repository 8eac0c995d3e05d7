// For the page's tests: the visible state, scripted draws, the draws made,
// a catch-up after the test has moved the clock, the buttons of the box
// that is up (in the page's coordinates), and what the advisor's
// panel painted (its texts, its buttons in the panel's CSS pixels, and how
// long the module took for it).
import { reply, readTexts } from "./wire.js";

export function testHooks({ game, driver, advisor, boxes }) {
  return {
    ready: false,
    firstFrame: 0,
    catchUp: () => driver.catchUp(),
    advisor: () => ({
      shown: !advisor.element.hidden,
      text: advisor.texts(),
      buttons: advisor.buttons(),
      ms: advisor.ms,
      scroll: advisor.scroll,
      content: advisor.content,
      height: advisor.height,
    }),
    box: () => boxes.buttons(),
    stateLines: () => readTexts(reply(game, game._web_state_lines())),
    script: (draws) => draws.forEach((u) => game._web_script_draw(u)),
    draws: () => {
      const r = reply(game, game._web_draws());
      const out = [];
      for (let n = r.f64(); n > 0; n--) out.push(r.f64());
      return out;
    },
  };
}
