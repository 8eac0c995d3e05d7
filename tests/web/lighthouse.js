// What Lighthouse says of the built site, as serve.py serves it, with
// Debian's Chromium: the mobile preset (a slowed link and processor) and the
// desktop one, each the median of N runs. A measuring tool, not a test: CI
// does not run it. Lighthouse lives in lighthouse/ with its own lock file,
// installed on the first run, so that the browser tests' install stays small.
//   node tests/web/lighthouse.js [runs] [mobile|desktop]
// With FURNACE_LIGHTHOUSE_KEEP=PREFIX each run's whole report is kept as
// PREFIX-mobile.json or PREFIX-desktop.json (the last run's), to read its
// largest paint's element and its long tasks.
"use strict";

const { execFile, execFileSync } = require("node:child_process");
const { promisify } = require("node:util");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const h = require("./harness");

const HERE = path.join(__dirname, "lighthouse");
const CLI = path.join(HERE, "node_modules/lighthouse/cli/index.js");
const BROWSER = process.env.FURNACE_CHROMIUM || "/usr/bin/chromium";

function install() {
  const lock = path.join(HERE, "package-lock.json");
  const installed = path.join(HERE, "node_modules/.package-lock.json");
  if (fs.existsSync(installed) && fs.statSync(installed).mtimeMs >= fs.statSync(lock).mtimeMs) return;
  execFileSync("npm", ["ci", "--no-audit", "--no-fund"], { cwd: HERE, stdio: "inherit" });
}

// Run while this process goes on reading the server's log: a blocked read
// would fill its pipe and stop the server.
const runLighthouse = promisify(execFile);

async function run(url, preset) {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "furnace-lighthouse-")), "report.json");
  const args = [CLI, url, "--output=json", `--output-path=${out}`, "--quiet",
    "--only-categories=performance,accessibility,seo,best-practices",
    "--chrome-flags=--headless=new --no-sandbox --disable-gpu --no-first-run"];
  if (preset === "desktop") args.push("--preset=desktop");
  // Lighthouse now and then loses its browser on a busy machine: one more try.
  for (let attempt = 1; ; attempt++) {
    try {
      await runLighthouse(process.execPath, args, { env: { ...process.env, CHROME_PATH: BROWSER } });
      break;
    } catch (e) {
      if (attempt === 2) throw e;
    }
  }
  const report = JSON.parse(fs.readFileSync(out, "utf8"));
  if (process.env.FURNACE_LIGHTHOUSE_KEEP) fs.copyFileSync(out, `${process.env.FURNACE_LIGHTHOUSE_KEEP}-${preset}.json`);
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  const score = (c) => Math.round(report.categories[c].score * 100);
  const audit = (a) => report.audits[a].numericValue;
  return {
    performance: score("performance"),
    tbt: audit("total-blocking-time"),
    cls: audit("cumulative-layout-shift"),
    lcp: audit("largest-contentful-paint"),
    fcp: audit("first-contentful-paint"),
    tti: audit("interactive"),
    accessibility: score("accessibility"),
    seo: score("seo"),
    practices: score("best-practices"),
    failing: Object.values(report.audits)
      .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== "informative" && a.scoreDisplayMode !== "manual" && a.scoreDisplayMode !== "notApplicable")
      .map((a) => a.id),
  };
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

(async () => {
  const runs = Number(process.argv[2] || 3);
  install();
  const server = await h.serve();
  try {
    for (const preset of process.argv[3] ? [process.argv[3]] : ["mobile", "desktop"]) {
      const results = [];
      for (let i = 0; i < runs; i++) results.push(await run(server.url, preset));
      const m = (k) => median(results.map((r) => r[k]));
      console.log(`${preset}, median of ${runs}:`);
      console.log(`  performance ${m("performance")} (${results.map((r) => r.performance).join(", ")})`);
      console.log(`  total blocking time ${m("tbt").toFixed(0)} ms, cumulative layout shift ${m("cls").toFixed(3)},` +
        ` largest contentful paint ${(m("lcp") / 1000).toFixed(2)} s, first contentful paint ${(m("fcp") / 1000).toFixed(2)} s,` +
        ` interactive ${(m("tti") / 1000).toFixed(2)} s`);
      console.log(`  accessibility ${m("accessibility")}, SEO ${m("seo")}, best practices ${m("practices")}`);
      const failing = [...new Set(results.flatMap((r) => r.failing))];
      if (failing.length) console.log(`  audits short of their mark: ${failing.join(", ")}`);
    }
  } finally {
    server.stop();
  }
})();
