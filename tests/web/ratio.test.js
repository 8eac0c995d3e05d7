// Only the pictures of the screen's ratio are fetched: at ratio 1 never an
// @2x file nor a preview; at ratio 2 the @2x file of every picture that has
// one, and for the first frame's pictures, which are painted from those
// first, its 1x file or that file's preview where it has one. Presses other
// than the left button do nothing.
"use strict";

const h = require("./harness");

// Every picture the page asks for at a ratio, once it has asked for all of
// them and each has come.
async function fetched(browser, url, ratio) {
  const requested = [];
  // A context of its own: no kept game, no worker of an earlier page.
  const context = await browser.createBrowserContext();
  const page = await h.open(context, url, { ratio, requested });
  await h.settled(page);
  const site = await page.evaluate(() => JSON.parse(document.getElementById("pictures").textContent));
  const first = await page.evaluate(() => window.furnace.firstPictures);
  return { page, site, first, requested: new Set(requested.map((u) => u.replace(url, ""))) };
}

module.exports = async function ratio({ browser, url }) {
  {
    const { page, site, requested } = await fetched(browser, url, 1);
    h.check(![...requested].some((u) => u.includes("@2x") || u.includes(".preview.")), "no @2x picture nor preview at ratio 1");
    for (const [name, [one]] of Object.entries(site.files)) {
      if (name !== "icon.png") h.check(requested.has("assets/" + one), `${one} fetched at ratio 1`);
    }
    // A right or middle press on the credit text is no click.
    const before = await page.evaluate(() => furnace.stateLines());
    const p = await h.pagePoint(page, 300, 250);
    await page.mouse.click(p.x, p.y, { button: "right" });
    await page.mouse.click(p.x, p.y, { button: "middle" });
    const after = await page.evaluate(() => furnace.stateLines());
    h.check(JSON.stringify(before) === JSON.stringify(after), "only the left button clicks");
    await page.browserContext().close();
  }
  {
    const { page, site, first, requested } = await fetched(browser, url, 2);
    h.check(first.includes("background.png"), `the first frame has the background: ${first}`);
    // The page fetches a fresh game's first pictures before its module can name them.
    h.check(
      JSON.stringify([...first].sort()) === JSON.stringify([...site.first].sort()),
      `the pictures fetched ahead are the first frame's: ${site.first} against ${first}`
    );
    h.check(site.files["background.png"].length === 3, "the background has a preview");
    for (const [name, [one, two, preview]] of Object.entries(site.files)) {
      if (name === "icon.png") continue;
      if (two) {
        const plain = first.includes(name);
        const stand = preview || one;
        h.check(
          requested.has("assets/" + two) && requested.has("assets/" + stand) === plain && (!preview || !requested.has("assets/" + one)),
          `${two} at ratio 2, ${plain ? "after" : "never"} ${stand}${preview ? `, never ${one}` : ""}`
        );
      } else {
        h.check(requested.has("assets/" + one), `${one} at ratio 2, having no @2x`);
      }
    }
    const size = await page.$eval("#screen", (c) => [c.width, c.height]);
    h.check(size[0] === 1532 && size[1] === 1094, `the canvas has 1532 x 1094 device pixels (${size})`);
    await page.browserContext().close();
  }
};
