// How the page looks: screenshots at a phone's width and a desktop's, light
// and dark, to look at; no sideways scrolling, even at 200 % zoom; the
// screen's font of fixed width, its trailing spaces kept.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { browserRows, texts, reveal, diceIn, guess, answer, openGame, playTyped, outputFolder, screen } from "./harness.mjs";

const shots = join(outputFolder, "screenshots");

// A game left at the replay prompt, the field waiting on its line: an
// invalid answer, and an entry too long for a phone's line.
const script = [
  guess("4", 4), answer("maybe", "invalid"), answer("yes", "yes"),
  guess("1234567890".repeat(6), "out_of_range"), answer("yes", "yes"), guess("abc", "not_a_number"),
];

// Whether the page scrolls sideways: its width beyond the viewport's, in
// CSS pixels, and the field's beyond the screen's.
const overflow = (page) => page.evaluate(() => {
  const screenBox = document.querySelector(".screen").getBoundingClientRect();
  const field = document.getElementById("entry").getBoundingClientRect();
  return {
    page: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    field: Math.max(0, Math.ceil(field.right - screenBox.right)),
  };
});

browserRows("layout", (row) => {
  row("screenshots at 360 and 1280 px, light and dark; no sideways scrolling at 360 px", async ({ page, t }) => {
    mkdirSync(shots, { recursive: true });
    await openGame(page);
    await playTyped(page, script);
    const backgrounds = {};
    for (const width of [360, 1280]) {
      for (const colorScheme of ["light", "dark"]) {
        await page.setViewportSize({ width, height: 800 });
        await page.emulateMedia({ colorScheme });
        const path = join(shots, `page-${width}-${colorScheme}.png`);
        await page.screenshot({ path, fullPage: true });
        t.diagnostic(`screenshot: ${path}`);
        assert.deepEqual(await overflow(page), { page: 0, field: 0 }, `nothing sideways at ${width} px, ${colorScheme}`);
        backgrounds[colorScheme] = await page.$eval(".screen", (element) => getComputedStyle(element).backgroundColor);
      }
    }
    assert.notEqual(backgrounds.dark, backgrounds.light, "the dark scheme has a screen of its own");
  });

  row("at 200 % zoom of a 360 px screen (180 CSS px), nothing scrolls sideways", async ({ page, t }) => {
    mkdirSync(shots, { recursive: true });
    await openGame(page);
    await playTyped(page, script);
    const path = join(shots, "page-360-zoom-200.png");
    await page.screenshot({ path });  // the part in view: the end of the game, the field
    t.diagnostic(`screenshot: ${path}`);
    assert.deepEqual(await overflow(page), { page: 0, field: 0 });
  }, { context: { viewport: { width: 180, height: 640 }, deviceScaleFactor: 2 } });

  row("the screen's font is of fixed width, and its trailing spaces are kept", async ({ page }) => {
    await openGame(page);
    await playTyped(page, script.slice(0, 4));
    const font = await page.$eval("#log", (log) => {
      const style = getComputedStyle(log);
      const context = document.createElement("canvas").getContext("2d");
      context.font = style.font;
      return {
        generic: style.fontFamily.split(",").pop().trim(),
        whiteSpace: style.whiteSpace,
        narrow: context.measureText("iiiiiiiiii").width,
        wide: context.measureText("MMMMMMMMMM").width,
      };
    });
    assert.equal(font.generic, "monospace", "monospace is the last resort of the screen's fonts");
    assert.equal(font.narrow, font.wide, "i and M are as wide in the font drawn");
    assert.equal(font.whiteSpace, "pre-wrap", "spaces are kept as written, long lines wrap");
    const shown = await screen(page);
    // Each of these texts ends in a space, which the screen holds as written.
    for (const [text, at] of [[texts.turn_heading, "\n"], [reveal(diceIn(shown)[0]), "\n"], [texts.out_of_range, "\n"],
      [texts.replay_prompt, ""]]) {
      assert.ok(text.endsWith(" ") && shown.includes(text + at), `${JSON.stringify(text)} with its space`);
    }
  });
});
