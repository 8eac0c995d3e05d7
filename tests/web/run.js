// Runs the browser tests against the built site (build/web, or FURNACE_SITE):
// node tests/web/run.js [name...]. Exits 1 when a check fails.
"use strict";

const h = require("./harness");

const TESTS = {
  png: require("./png.test"),
  play: require("./play.test"),
  rolls: require("./rolls.test"),
  ratio: require("./ratio.test"),
  keys: require("./keys.test"),
  advisor: require("./advisor.test"),
  budget: require("./budget.test"),
  kept: require("./kept.test"),
  phone: require("./phone.test"),
  failure: require("./failure.test"),
  offline: require("./offline.test"),
  touch: require("./touch.test"),
  axe: require("./axe.test"),
};

(async () => {
  const chosen = process.argv.slice(2);
  const names = chosen.length ? chosen : Object.keys(TESTS);
  const server = await h.serve();
  const browser = await h.launch();
  try {
    for (const name of names) {
      const before = h.failed();
      const started = Date.now();
      try {
        await TESTS[name]({ browser, url: server.url });
      } catch (e) {
        h.check(false, `${name}: ${e.stack || e}`);
      }
      const ok = h.failed() === before;
      console.log(`${ok ? "ok  " : "FAIL"} ${name} (${Date.now() - started} ms)`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(h.failed() ? 1 : 0);
})();
