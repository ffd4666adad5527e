// Entering lines as a player can: pasted, long, ended by Ctrl+D or the End
// input button, and answered within the frame.
import assert from "node:assert/strict";
import {
  browserRows, texts, guess, answer, endOfInput, transcript, lines, screen, diceIn, openGame, typeLine,
  playTyped, paste, answered, assertEnded, focused, status,
} from "./harness.mjs";

// Waits for two frames to be drawn, and a task after them: all that the
// page had to lay out and paint is done.
const drawn = (page) => page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve)))));

browserRows("input", (row) => {
  row("4300 digits pasted are a number, 4301 are none", async ({ page }) => {
    await openGame(page);
    const script = [
      guess(`${"0".repeat(4299)}3`, 3), answer("yes", "yes"),
      guess(`${"0".repeat(4300)}3`, "not_a_number"), answer("no", "no"),
    ];
    for (const [i, step] of script.entries()) {
      const before = await screen(page);
      if (i % 2 === 0) {
        await paste(page, step.entry);
        assert.equal(await page.inputValue("#entry"), step.entry, "a paste without a line break waits in the field");
        assert.equal(await screen(page), before, "nothing is sent before Enter");
        await page.keyboard.press("Enter");
        await answered(page, before);
      } else {
        await typeLine(page, step.entry);
      }
      const shown = await screen(page);
      assert.equal(shown, transcript(script.slice(0, i + 1), diceIn(shown)));
    }
    await assertEnded(page);
  });

  row("20 turns pasted in one block: answered in order, as if typed one at a time", async ({ page }) => {
    await openGame(page);
    const guesses = [
      guess(" +1", 1), guess("2", 2), guess("3", 3), guess("4", 4), guess("5", 5), guess("6", 6),
      guess("\u0663", 3), guess("\t06 ", 6), guess("0_4", 4), guess("7", "out_of_range"), guess("x", "not_a_number"),
      guess("-2", "not_a_number"), guess("1", 1), guess("2", 2), guess("3", 3), guess("4", 4), guess("5", 5),
      guess("6", 6), guess("+2", 2), guess("9", "out_of_range"),
    ];
    const script = guesses.flatMap((step, i) => {
      if (i === guesses.length - 1) return [step, answer("maybe", "invalid"), answer("no", "no")];
      return i % 5 === 4 ? [step, answer("n", "invalid"), answer("YES", "yes")] : [step, answer("yes", "yes")];
    });
    // Lines end in LF, CR LF and CR by turns; a space typed before the
    // paste joins its first line; the last line, without its line break,
    // stays in the field.
    const ends = ["\n", "\r\n", "\r"];
    const block = script.slice(0, -1).map((step, i) => `${i === 0 ? step.entry.slice(1) : step.entry}${ends[i % 3]}`)
      .join("") + "no";
    await page.keyboard.type(" ");
    await paste(page, block);
    await answered(page, transcript([], []));
    let shown = await screen(page);
    assert.equal(shown, transcript(script.slice(0, -1), diceIn(shown)), "every whole line pasted is played");
    assert.equal(diceIn(shown).length, 20);
    assert.equal(await page.inputValue("#entry"), "no", "the rest after the last line break stays in the field");
    assert.equal(await focused(page), "entry", "the field keeps the focus after a paste");
    await page.keyboard.press("Enter");
    await answered(page, shown);
    shown = await screen(page);
    assert.equal(shown, transcript(script, diceIn(shown)));
    await assertEnded(page);
  });

  row("a line of 1 MiB pasted: the verdict shows and the page stays responsive", async ({ page, context, t }) => {
    await context.addInitScript(() => {
      window.__longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.__longTasks.push(Math.round(entry.duration));
      }).observe({ type: "longtask" });
    });
    await openGame(page);
    const line = "1".repeat(1 << 20);  // digits far past the limit: no number
    await paste(page, `${line}\n`);
    await answered(page, transcript([], []), 30_000);
    let shown = await screen(page);
    assert.equal(shown, transcript([guess(line, "not_a_number")], diceIn(shown)));
    await drawn(page);
    const pasteTasks = await page.evaluate(() => window.__longTasks.splice(0));
    // The megabyte is laid out a screenful at a time: about 80 ms here, half
    // a second were it laid out whole; a line typed after it lays out only
    // itself: no task of 50 ms here, 100 allowed.
    t.diagnostic(`long tasks of the paste: ${JSON.stringify(pasteTasks)} ms`);
    assert.ok(Math.max(0, ...pasteTasks) < 300, `the paste holds up the page for 300 ms at most: ${pasteTasks}`);
    await page.evaluate(() => {
      window.__answered = new Promise((resolve) => window.addEventListener("keydown", (event) => {
        if (event.key !== "Enter") return;
        const start = performance.now();
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
      }, { capture: true }));
    });
    const before = Date.now();
    await typeLine(page, "yes");
    const drawnIn = await page.evaluate(() => window.__answered);
    const roundTrip = Date.now() - before;
    await drawn(page);
    const typedTasks = await page.evaluate(() => window.__longTasks.splice(0));
    t.diagnostic(`"yes" typed: answer drawn ${Math.round(drawnIn)} ms after Enter; typing and answer ${roundTrip} ms` +
      ` through the driver; long tasks ${JSON.stringify(typedTasks)} ms`);
    shown = await screen(page);
    assert.ok(shown.endsWith(`${texts.replay_prompt}yes\n${texts.reopening}\n${texts.turn_heading}\n` +
      `${texts.guess_prompt}\n`), "the line typed after it is answered");
    assert.ok(drawnIn < 250, `the answer is drawn within 250 ms of Enter: ${drawnIn}`);
    assert.ok(Math.max(0, ...typedTasks) < 100, `no task of 100 ms or more while typing after it: ${typedTasks}`);
  });

  row("3,000 turns pasted: played a slice at a time, the page drawing between; the screen keeps 1,000 lines",
    async ({ page, t }) => {
      await openGame(page);
      const turns = 3000;
      const script = [...Array(turns).keys()].flatMap((i) => [guess("4", 4), answer(i + 1 < turns ? "yes" : "no",
        i + 1 < turns ? "yes" : "no")]);
      await page.evaluate(() => {
        window.__gaps = [];
        let last = performance.now();
        const tick = () => {
          const now = performance.now();
          window.__gaps.push(now - last);
          last = now;
          if (document.getElementById("status").textContent === "") requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      });
      await paste(page, lines(script));
      await page.waitForFunction(() => document.getElementById("status").textContent !== "", null, { timeout: 60_000 });
      const shown = await screen(page);
      assert.equal(shown.split("\n").length - 1, 1000, "the screen keeps the last 1,000 lines");
      // From the first turn that starts on the screen: the turns before it
      // are gone, with their dice.
      const seen = diceIn(shown);
      const expected = transcript(script, [...Array(turns - seen.length).fill(1), ...seen]);
      const from = shown.indexOf(`\n${texts.reopening}\n`) + 1;
      assert.ok(from > 0);
      assert.equal(shown.slice(from), expected.slice(expected.length - (shown.length - from)));
      const gaps = await page.evaluate(() => window.__gaps.map(Math.round));
      t.diagnostic(`frames drawn while playing the paste: ${gaps.length}, the longest gap ${Math.max(...gaps)} ms`);
      assert.ok(gaps.length > 5 && Math.max(...gaps) < 300, `the page draws while it plays: gaps ${gaps}`);
      await assertEnded(page);
    });

  row("end of input at each prompt, by Ctrl+D or the End input button, ends the game", async ({ page }) => {
    const cases = [
      { before: [], end: "Control+D", at: "the first guess prompt" },
      { before: [guess("2", 2)], end: "Control+D", at: "the replay prompt" },
      { before: [guess("2", 2), answer("yes", "yes")], end: "button", at: "a later guess prompt" },
      { before: [guess("8", "out_of_range"), answer("maybe", "invalid")], end: "button", at: "the replay prompt again" },
    ];
    for (const { before, end, at } of cases) {
      await openGame(page);
      await playTyped(page, before);
      const shown = await screen(page);
      if (end === "button") {
        await page.click("#end-input");
      } else {
        await page.keyboard.press(end);
      }
      await answered(page, shown);
      const ended = await screen(page);
      assert.equal(ended, transcript([...before, endOfInput], diceIn(ended)), `${end} at ${at}`);
      await assertEnded(page);
    }
  });

  row("the line is edited in place; text of several lines put in its middle is sent line by line", async ({ page }) => {
    await openGame(page);
    // Backspace, left and right: "35" less its 5, a space put before the 3,
    // an x typed after it and taken back.
    await page.keyboard.type("35");
    for (const key of ["Backspace", "ArrowLeft", " ", "ArrowRight", "x", "Backspace"]) await page.keyboard.press(key);
    assert.equal(await page.inputValue("#entry"), " 3", "the field as edited");
    let before = await screen(page);
    await page.keyboard.press("Enter");
    await answered(page, before);
    let done = [guess(" 3", 3)];
    let shown = await screen(page);
    assert.equal(shown, transcript(done, diceIn(shown)), "the edited line is what is sent and shown");
    // A paste between the y and the o of "yo": its first line joins the y,
    // its last the o, which stays in the field with the caret before it.
    await page.keyboard.type("yo");
    await page.keyboard.press("ArrowLeft");
    before = shown;
    await paste(page, "es\n4\nn");
    await answered(page, before);
    done = [...done, answer("yes", "yes"), guess("4", 4)];
    shown = await screen(page);
    assert.equal(shown, transcript(done, diceIn(shown)), "the paste's whole lines are played");
    assert.equal(await page.inputValue("#entry"), "no", "the text after the caret follows the paste's last line");
    assert.equal(await page.$eval("#entry", (entry) => entry.selectionStart), 1, "the caret after what was pasted");
    // An input method or an on-screen keyboard puts in several lines at
    // once, in place of what is selected.
    await page.keyboard.press("Control+A");
    before = shown;
    await page.keyboard.insertText("yes\n6\nno");
    await answered(page, before);
    done = [...done, answer("yes", "yes"), guess("6", 6)];
    shown = await screen(page);
    assert.equal(shown, transcript(done, diceIn(shown)), "an input method's lines are played");
    assert.equal(await page.inputValue("#entry"), "no");
    before = shown;
    await page.keyboard.press("Enter");
    await answered(page, before);
    done = [...done, answer("no", "no")];
    shown = await screen(page);
    assert.equal(shown, transcript(done, diceIn(shown)));
    await assertEnded(page);
  });

  row("a long line copied from the screen is the line as it was, no character of it cut", async ({ page, context }) => {
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await openGame(page);
    // U+1F600 in two UTF-16 units across the 4,096th: the screen lays a
    // long line out in pieces.
    const line = `${"1".repeat(4095)}\u{1F600}${"2".repeat(4900)}  `;
    await paste(page, `${line}\n`);
    await answered(page, transcript([], []));
    const shown = await screen(page);
    assert.equal(shown, transcript([guess(line, "not_a_number")], diceIn(shown)));
    await page.evaluate((line) => {
      const span = [...document.getElementById("lines").children].find((each) => each.textContent === `${line}\n`);
      const range = document.createRange();
      range.selectNodeContents(span);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      document.activeElement.blur();
    }, line);
    await page.keyboard.press("Control+C");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `${line}\n`, "the copy is the line");
    // Each piece is drawn on its own: none may hold half a character.
    const pieces = await page.$$eval("#lines .piece", (all) => all.map((piece) => piece.textContent));
    assert.ok(pieces.length > 1, "the line is laid out in pieces");
    assert.ok(pieces.every((piece) => !/^[\uDC00-\uDFFF]|[\uD800-\uDBFF]$/.test(piece)), "no character cut in two");
  });

  row("the field is described by the prompt it answers", async ({ page }) => {
    const description = () => page.$eval("#entry", (entry) =>
      document.getElementById(entry.getAttribute("aria-describedby")).textContent);
    await openGame(page);
    assert.equal(await description(), `${texts.guess_prompt}`, "at the guess prompt, which ends its line");
    await playTyped(page, [guess("3", 3)]);
    assert.equal(await description(), texts.replay_prompt, "at the replay prompt");
  });

  row("Ctrl+D on the D key of a layout that types no Latin letter ends input; on a Dvorak E key it does not",
    async ({ page }) => {
      await openGame(page);
      const before = await screen(page);
      const cdp = await page.context().newCDPSession(page);
      const press = async (key) => {
        for (const type of ["keyDown", "keyUp"]) {
          await cdp.send("Input.dispatchKeyEvent", {
            type, modifiers: 2, key, code: "KeyD", windowsVirtualKeyCode: 68, nativeVirtualKeyCode: 68,
          });
        }
      };
      await press("e");  // Dvorak: the D key types e
      await drawn(page);
      assert.equal(await screen(page), before, "Ctrl+E is not the end of input");
      assert.equal(await status(page), "");
      await press("в");  // a Cyrillic layout: the D key types в
      await answered(page, before);
      const ended = await screen(page);
      assert.equal(ended, transcript([endOfInput], diceIn(ended)));
      await assertEnded(page);
    });

  row("Ctrl+D after text sends it without a line feed; the next ends input: the game closes the line, takes it",
    async ({ page }) => {
      await openGame(page);
      await playTyped(page, [guess("5", 5)]);
      const asked = await screen(page);
      await page.keyboard.type("no");
      await page.keyboard.press("Control+D");
      assert.equal(await screen(page), `${asked}no`, "the text shows where the game took it");
      assert.equal(await page.inputValue("#entry"), "");
      assert.equal(await focused(page), "entry");
      assert.equal(await status(page), "", "the game waits for the rest of its line");
      await page.keyboard.press("Control+D");
      await answered(page, `${asked}no`);
      assert.equal(await screen(page), `${asked}no\n${texts.ending}\n`, "the line closed, and its no taken");
      await assertEnded(page);
    });

  row("a line typed is answered within the frame: the reply is there at the next animation frame", async ({ page }) => {
    await openGame(page);
    let done = [];
    for (const step of [guess("3", 3), answer("yes", "yes"), guess("q", "not_a_number"), answer("y", "invalid"),
      answer("yes", "yes"), guess("6", 6), answer("no", "no")]) {
      await page.keyboard.type(step.entry);
      await page.evaluate(() => {
        window.__nextFrame = new Promise((resolve) => window.addEventListener("keydown", (event) => {
          if (event.key === "Enter") requestAnimationFrame(() => resolve(document.getElementById("log").textContent));
        }, { capture: true, once: true }));
      });
      await page.keyboard.press("Enter");
      const atFrame = await page.evaluate(() => window.__nextFrame);
      done = [...done, step];
      assert.equal(atFrame, transcript(done, diceIn(atFrame)), `the reply to ${JSON.stringify(step.entry)}`);
    }
    await assertEnded(page);
  });
});
