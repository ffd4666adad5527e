// How soon the page asks for the first guess, timed from the start of the
// navigation. Run alone (RUN_SERIAL): other tests' load would skew it.
import assert from "node:assert/strict";
import { browserRows, texts, pageUrl } from "./harness.mjs";

const bound = 100;  // ms, for the median of a round
const loads = 11;  // a round
const rounds = 5;
const warmUp = 3;

browserRows("speed", (row) => {
  row(`the first prompt is on the page within ${bound} ms of the navigation's start (median of ${loads} loads)`,
    async ({ page, context, t }) => {
      await context.addInitScript((prompt) => {
        window.__promptAt = new Promise((resolve) => {
          new MutationObserver((_, observer) => {
            if (!document.getElementById("log")?.textContent.includes(prompt)) return;
            observer.disconnect();
            resolve(performance.now());
          }).observe(document, { subtree: true, childList: true, characterData: true });
        });
      }, texts.guess_prompt);
      const load = async () => {
        await page.goto(pageUrl);
        return page.evaluate(() => window.__promptAt);
      };
      // The first loads in a new browser compile everything afresh (the
      // first 100 to 300 ms here) and fill its caches: shown, not counted.
      // After them a load takes 50 to 70 ms on an idle machine, up to twice
      // as long while other work shares it. A round whose median is over the
      // bound is played again, four times at most: a moment's load elsewhere
      // fails no test, and a page slower than the bound fails every round.
      const first = [];
      for (let i = 0; i < warmUp; ++i) first.push(await load());
      t.diagnostic(`first loads: ${first.map((time) => time.toFixed(1)).join(", ")} ms`);
      const medians = [];
      for (let round = 0; round < rounds && !(medians.at(-1) < bound); ++round) {
        const times = [];
        for (let i = 0; i < loads; ++i) times.push(await load());
        const median = [...times].sort((a, b) => a - b)[Math.floor(loads / 2)];
        medians.push(median);
        t.diagnostic(`first prompt after ${times.map((time) => time.toFixed(1)).join(", ")} ms; median ${
          median.toFixed(1)} ms`);
      }
      assert.ok(medians.at(-1) < bound, `medians ${medians.map((median) => median.toFixed(1)).join(", ")} ms`);
    });
});
