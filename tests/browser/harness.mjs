// What every browser test shares: the tests' own copy of the game's texts,
// the transcript a script of entries must leave on the page, and a Chromium
// that opens the page from disk, one fresh context a row, watching for any
// request, stored state or console message the page should never make.
import assert from "node:assert/strict";
import { accessSync, constants, existsSync, readFileSync } from "node:fs";
import { delimiter, dirname, join } from "node:path";
import { describe, it, before, after } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const driver = join(here, "node_modules", "playwright-core");

// name="text" lines, every character between the quotes part of the text.
export const texts = Object.fromEntries(
  readFileSync(process.env.GAME_TEXTS ?? join(here, "..", "game_texts.txt"), "utf8")
    .split("\n")
    .map((line) => /^([a-z_]+)="([^"]*)"$/.exec(line))
    .filter(Boolean)
    .map(([, name, text]) => [name, text]),
);

const pagePath = process.env.DICE_GUESS_PAGE;
export const pageUrl = pagePath ? pathToFileURL(pagePath).href : "";
export const outputFolder = process.env.BROWSER_TEST_OUTPUT ?? (pagePath ? dirname(pagePath) : here);

// The Chromium to drive: CHROMIUM, or the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    const candidate = join(folder || ".", "chromium");
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {}
  }
  return null;
}
const chromiumPath = findChromium();

// Why these tests cannot run here, or null: what the machine may lack.
function missing() {
  const [major] = process.versions.node.split(".").map(Number);
  if (major < 20) return `node ${process.versions.node} is older than playwright-core needs (20)`;
  if (!existsSync(join(driver, "package.json"))) return `${driver} is missing (npm ci in ${here} installs it)`;
  if (!chromiumPath) return "no chromium on PATH, and CHROMIUM is not set";
  try {
    accessSync(chromiumPath, constants.X_OK);
  } catch {
    return `CHROMIUM=${chromiumPath} is no program`;
  }
  return null;
}
const skipReason = missing();
// Where they must run (CI, the mutation tool), what is missing fails them.
const required = process.env.DICE_GUESS_BROWSER_REQUIRED === "1";

export const launchArgs = [
  "--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
  "--disable-sync",
];

// Counts every use of stored state before the page's own scripts run, so a
// read that finds nothing counts too; the originals stay in reach of the
// check at the end of a row.
function watchStorage() {
  const used = [];
  const originals = {};
  const spy = (target, name) => {
    const property = Object.getOwnPropertyDescriptor(target, name);
    if (!property || !property.get) return;
    originals[name] = property.get;
    Object.defineProperty(target, name, {
      ...property,
      get() {
        used.push(name);
        return property.get.call(this);
      },
      set: property.set && function (value) {
        used.push(name);
        property.set.call(this, value);
      },
    });
  };
  spy(window, "localStorage");
  spy(window, "sessionStorage");
  spy(window, "indexedDB");
  spy(window, "caches");
  spy(Document.prototype, "cookie");
  Object.defineProperty(window, "__storage", {
    value: async () => ({
      used,
      cookie: originals.cookie.call(document),
      local: originals.localStorage.call(window).length,
      session: originals.sessionStorage.call(window).length,
      databases: (await originals.indexedDB.call(window).databases()).map((database) => database.name),
    }),
  });
}

// A describe block of rows that share one browser. Each row gets its own
// context (made with `options.context`) and page: `row(name, async ({ page,
// context, t }) => ..., options)`; after it, whatever the page asked of the
// network, stored, or said on the console fails the row. Where the machine
// lacks what they need, every row skips, saying why.
export function browserRows(title, body) {
  describe(title, () => {
    let browser;
    const row = (name, test, { context: contextOptions = {}, ...options } = {}) => {
      if (skipReason && required) {
        it(name, () => assert.fail(`browser tests cannot run: ${skipReason}`));
        return;
      }
      if (skipReason) {
        it(name, { skip: `browser tests skipped: ${skipReason}` }, () => {});
        return;
      }
      it(name, { timeout: 60_000, ...options }, async (t) => {
        assert.ok(pagePath && existsSync(pagePath), `DICE_GUESS_PAGE names no page: ${pagePath}`);
        const context = await browser.newContext(contextOptions);
        const requests = [];
        await context.route("**", (route) => {
          requests.push(route.request().url());
          return route.request().url() === pageUrl ? route.continue() : route.abort();
        });
        context.on("request", (request) => requests.push(request.url()));
        await context.addInitScript(watchStorage);
        const problems = [];
        context.on("page", (opened) => {
          opened.on("console", (message) => {
            if (message.type() === "error" || message.type() === "warning") {
              problems.push(`console ${message.type()}: ${message.text()}`);
            }
          });
          opened.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
          opened.on("crash", () => problems.push("the page crashed"));
          opened.on("websocket", (socket) => requests.push(socket.url()));
        });
        const page = await context.newPage();
        try {
          await test({ page, context, t });
          assert.deepEqual(problems, [], "the console stays quiet and the page throws nothing");
          assert.deepEqual([...new Set(requests)], [pageUrl], "no request but the page itself");
          assert.deepEqual(await context.cookies(), [], "no cookie");
          assert.deepEqual(await page.evaluate(() => window.__storage()),
            { used: [], cookie: "", local: 0, session: 0, databases: [] }, "no stored state, not even read");
        } finally {
          await context.close();
        }
      });
    };
    if (!skipReason) {
      before(async () => {
        const { chromium } = await import(pathToFileURL(join(driver, "index.mjs")).href);
        browser = await chromium.launch({ executablePath: chromiumPath, args: launchArgs });
      });
      after(async () => browser?.close());
    }
    body(row);
  });
}

// --- The transcript ---------------------------------------------------------

// The line that reveals a die; the value is the first group.
const [revealBefore, revealAfter] = texts.reveal.split("{dice}");
const escape = (text) => text.replace(/[\\^$.|?*+()[\]{}]/g, "\\$&");
export const revealPattern = new RegExp(`^${escape(revealBefore)}([1-6])${escape(revealAfter)}$`, "gm");
export const reveal = (dice) => revealBefore + dice + revealAfter;

// The dice that the reveal lines of a screen show, in order.
export const diceIn = (screen) => [...screen.matchAll(revealPattern)].map((match) => Number(match[1]));

// Entries of a script, each one line as the player typed it:
//   guess(entry, value): a number from 1 to 6, won when the die shows it;
//   guess(entry, "out_of_range") or guess(entry, "not_a_number");
//   answer(entry, "yes" | "no" | "invalid"): what the replay question takes it for;
//   endOfInput: input ends at the prompt then waiting.
export const guess = (entry, reads) => ({ entry, reads });
export const answer = (entry, means) => ({ entry, means });
export const endOfInput = { end: true };

// What the screen shows after the script, the dice taken from `dice` (those
// shown on the screen): the game's lines and prompts, each line the page
// echoes where the game read it. `dice` running short leaves the turn's die
// as "?", which no screen shows.
export function transcript(script, dice) {
  let screen = `${texts.opening}\n`;
  let turns = 0;
  let waiting = "guess";
  const turn = () => {
    screen += `${texts.turn_heading}\n${texts.guess_prompt}\n`;
    waiting = "guess";
  };
  turn();
  for (const step of script) {
    assert.notEqual(waiting, "nothing", "the script goes on after the game has ended");
    if (step.end) {
      if (waiting === "answer") screen += "\n";  // the prompt's line closed
      waiting = "nothing";
    } else if (waiting === "guess") {
      assert.ok("reads" in step, `a guess was due, not ${JSON.stringify(step)}`);
      const die = dice[turns++] ?? "?";
      const verdict = typeof step.reads === "number" ? (step.reads === die ? "won" : "lost") : step.reads;
      screen += `${step.entry}\n${texts.separator}\n${reveal(die)}\n${texts[verdict]}\n${texts.replay_prompt}`;
      waiting = "answer";
    } else {
      assert.ok("means" in step, `an answer was due, not ${JSON.stringify(step)}`);
      screen += `${step.entry}\n`;
      if (step.means === "yes") {
        screen += `${texts.reopening}\n`;
        turn();
      } else if (step.means === "no") {
        screen += `${texts.ending}\n`;
        waiting = "nothing";
      } else {
        screen += `${texts.invalid_response}\n${texts.replay_prompt}`;
      }
    }
  }
  return screen;
}

// The lines that a script sends, each with its line feed.
export const lines = (script) => script.map((step) => `${step.entry}\n`).join("");

// --- The page ---------------------------------------------------------------

// The screen as a screen reader finds it: the page's one log.
export const screen = (page) => page.getByRole("log").textContent();
export const status = (page) => page.$eval("#status", (element) => element.textContent);
export const focused = (page) => page.evaluate(() => document.activeElement?.id ?? null);

// Waits until the game has answered what was sent: the screen has changed
// from `before` and ends at a prompt, or the game has ended.
export async function answered(page, before, timeout = 10_000) {
  await page.waitForFunction(({ before, prompts }) => {
    const shown = document.getElementById("log").textContent;
    if (document.getElementById("status").textContent !== "") return true;
    return shown !== before && prompts.some((prompt) => shown.endsWith(prompt));
  }, { before, prompts: [texts.replay_prompt, `${texts.guess_prompt}\n`] }, { timeout });
}

// Opens the page, checks that the game opens with the entry field focused.
export async function openGame(page) {
  await page.goto(pageUrl);
  await answered(page, "");
  assert.equal(await screen(page), transcript([], []), "the game opens at its first guess prompt");
  assert.equal(await focused(page), "entry", "the field has the focus once the page has loaded");
}

// Types a line key by key (or as an input method gives it, in one piece)
// and presses Enter; the field is empty and keeps the focus after it.
export async function typeLine(page, text, { inputMethod = false } = {}) {
  const before = await screen(page);
  if (inputMethod) {
    await page.keyboard.insertText(text);
  } else {
    await page.keyboard.type(text);
  }
  assert.equal(await page.inputValue("#entry"), text, "the field holds what was typed");
  await page.keyboard.press("Enter");
  await answered(page, before);
  if ((await status(page)) === "") {
    assert.equal(await focused(page), "entry", `the field has the focus after the line ${JSON.stringify(text)}`);
    assert.equal(await page.inputValue("#entry"), "", "the field is empty after its line was sent");
  }
}

// Pastes text into the field as a player would: on the clipboard, then
// Control+V.
export async function paste(page, text) {
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.evaluate((text) => navigator.clipboard.writeText(text), text);
  assert.equal(await focused(page), "entry", "the field has the focus before the paste");
  await page.keyboard.press("Control+V");
}

// Plays the script key by key and checks the whole screen after each line.
export async function playTyped(page, script, done = [], how = {}) {
  for (const step of script) {
    await typeLine(page, step.entry, how);
    done = [...done, step];
    const shown = await screen(page);
    assert.equal(shown, transcript(done, diceIn(shown)), `the screen after ${JSON.stringify(step.entry)}`);
  }
  return done;
}

// The game has ended: the page says so and offers a new game, which has the
// focus.
export async function assertEnded(page) {
  assert.equal(await status(page), "The game has ended.");
  assert.equal(await page.isVisible("#new-game"), true, "a new game is offered");
  assert.equal(await page.isVisible("#entry"), false, "the field is gone");
  assert.equal(await page.isDisabled("#end-input"), true, "input cannot end twice");
  assert.equal(await focused(page), "new-game", "the new game button has the focus");
}
