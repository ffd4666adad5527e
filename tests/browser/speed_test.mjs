// How soon the page asks for the first guess once it has loaded (its load
// event), and, shown beside it, from the navigation's start, which counts
// the browser's own start of the page too. Run alone (RUN_SERIAL): other
// tests' load would skew it.
import assert from "node:assert/strict";
import { browserRows, texts, pageUrl } from "./harness.mjs";

const bound = 100;  // ms, for the median of a round
const loads = 11;  // a round
const rounds = 5;
const warmUp = 3;

browserRows("speed", (row) => {
  row(`the first prompt is on the page within ${bound} ms of the page's load (median of ${loads} loads)`,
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
      // [ms from the load event, ms from the navigation's start]
      const load = async () => {
        await page.goto(pageUrl);
        return page.evaluate(async () => {
          const promptAt = await window.__promptAt;
          return [promptAt - performance.getEntriesByType("navigation")[0].loadEventStart, promptAt];
        });
      };
      // The first loads in a new browser compile everything afresh (the
      // first 100 to 300 ms from the navigation's start here) and fill its
      // caches: shown, not counted. After them the prompt comes 5 to 20 ms
      // after the load event, and 50 to 70 ms after the navigation's start
      // on an idle machine, up to twice as long while other work shares it.
      // A round whose median is over the bound is played again, four times
      // at most: a moment's load elsewhere fails no test, and a page slower
      // than the bound fails every round.
      const shown = (times) => times.map((time) => time.toFixed(1)).join(", ");
      const medianOf = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
      const first = [];
      for (let i = 0; i < warmUp; ++i) first.push((await load())[1]);
      t.diagnostic(`first loads, from the navigation's start: ${shown(first)} ms`);
      const medians = [];
      for (let round = 0; round < rounds && !(medians.at(-1) < bound); ++round) {
        const times = [];
        for (let i = 0; i < loads; ++i) times.push(await load());
        const sinceLoad = times.map(([fromLoad]) => fromLoad);
        const sinceStart = times.map(([, fromStart]) => fromStart);
        medians.push(medianOf(sinceLoad));
        t.diagnostic(`first prompt after the load event: ${shown(sinceLoad)} ms; median ${
          medianOf(sinceLoad).toFixed(1)} ms`);
        t.diagnostic(`after the navigation's start: ${shown(sinceStart)} ms; median ${
          medianOf(sinceStart).toFixed(1)} ms`);
      }
      assert.ok(medians.at(-1) < bound, `medians ${medians.map((median) => median.toFixed(1)).join(", ")} ms`);
    });
});
