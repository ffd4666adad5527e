// The game's rules as the page plays them: verdicts, replay answers, entries
// in other scripts, a new game.
import assert from "node:assert/strict";
import {
  browserRows, texts, guess, answer, transcript, lines, screen, diceIn, openGame, typeLine, playTyped, paste,
  answered, assertEnded, focused, status,
} from "./harness.mjs";

const count = (shown, line) => shown.split("\n").filter((each) => each === line).length;

// Twelve turns, guessing each value twice, each followed by yes.
const dozenTurns = [1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6].flatMap((value) => [
  guess(String(value), value), answer("yes", "yes"),
]);

browserRows("the game", (row) => {
  row("a whole game: every verdict in its words, won exactly when the guess is the die revealed", async ({ page }) => {
    await openGame(page);
    let done = await playTyped(page, [
      guess("7", "out_of_range"), answer("yes", "yes"),
      guess("0", "out_of_range"), answer("yes", "yes"),
      guess("abc", "not_a_number"), answer("yes", "yes"),
      guess("-3", "not_a_number"), answer("yes", "yes"),
      guess("4", 4), answer("yes", "yes"),
    ]);
    // Pasted a dozen turns at a time until a guess has both won and lost. A
    // dozen without a win comes one time in 9 ((5/6)^12), twenty in a row
    // about once in 10^19: the bound is met by no fair die.
    for (let pastes = 0; ; ++pastes) {
      const shown = await screen(page);
      if (count(shown, texts.won) > 0 && count(shown, texts.lost) > 0) break;
      assert.ok(pastes < 20, "20 dozen turns without both a win and a loss");
      await paste(page, lines(dozenTurns));
      await answered(page, shown);
      done = [...done, ...dozenTurns];
      const now = await screen(page);
      assert.equal(now, transcript(done, diceIn(now)), "the screen after a pasted dozen turns");
      assert.equal(await page.inputValue("#entry"), "", "nothing of the paste stays in the field");
    }
    done = await playTyped(page, [guess("2", 2), answer("no", "no")], done);
    const shown = await screen(page);
    const dice = diceIn(shown);
    assert.equal(dice.length, done.filter((step) => "reads" in step).length, "one die revealed a turn");
    assert.equal(shown, transcript(done, dice));
    assert.ok(shown.startsWith(`${texts.opening}\n${texts.turn_heading}\n`), "the opening line comes first");
    assert.ok(shown.endsWith(`${texts.replay_prompt}no\n${texts.ending}\n`), "the ending line comes last");
    for (const verdict of ["won", "lost", "out_of_range", "not_a_number"]) {
      assert.ok(count(shown, texts[verdict]) > 0, `the verdict ${verdict} was seen`);
    }
    await assertEnded(page);
  });

  row("replay answers: YES and Yes play on, ' yes', y and an empty line are invalid, no ends", async ({ page }) => {
    await openGame(page);
    await playTyped(page, [
      guess("3", 3), answer("YES", "yes"),
      guess("5", 5), answer("Yes", "yes"),
      guess("1", 1), answer(" yes", "invalid"), answer("y", "invalid"), answer("", "invalid"), answer("no", "no"),
    ]);
    const shown = await screen(page);
    assert.equal(count(shown, texts.reopening), 2, "a turn for each yes, none for the invalid answers");
    assert.ok(shown.includes(`${texts.replay_prompt}\n${texts.invalid_response}\n${texts.replay_prompt}no\n`),
      "the empty answer echoed as an empty line, then the question again");
    await assertEnded(page);
  });

  row("entries as an input method gives them: other scripts' digits, no-break spaces", async ({ page }) => {
    await openGame(page);
    const threes = ["\u0663", "\u0969", "\uFF13", "\u00A03\u00A0"];  // Arabic-Indic, Devanagari, full-width
    const script = threes.flatMap((entry, i) =>
      [guess(entry, 3), answer(i + 1 < threes.length ? "yes" : "no", i + 1 < threes.length ? "yes" : "no")]);
    await playTyped(page, script, [], { inputMethod: true });
    const shown = await screen(page);
    assert.ok(shown.includes(`${texts.guess_prompt}\n\u00A03\u00A0\n`), "the no-break spaces echoed as typed");
    await assertEnded(page);
  });

  row("a new game after the end: the screen starts again, with a new seed", async ({ page }) => {
    await openGame(page);
    const twentyTurns = Array.from({ length: 20 }, (_, i) =>
      [guess("1", 1), i < 19 ? answer("yes", "yes") : answer("no", "no")]).flat();
    const play = async () => {
      await paste(page, lines(twentyTurns));
      await answered(page, transcript([], []));
      const shown = await screen(page);
      assert.equal(shown, transcript(twentyTurns, diceIn(shown)));
      await assertEnded(page);
      return diceIn(shown);
    };
    const first = await play();
    await page.click("#new-game");
    assert.equal(await screen(page), transcript([], []), "the new game opens on a clean screen");
    assert.equal(await status(page), "");
    assert.equal(await page.isVisible("#new-game"), false);
    assert.equal(await focused(page), "entry", "the field has the focus again");
    const second = await play();
    assert.equal(first.length, 20);
    assert.notDeepEqual(second, first, "two games roll different dice");
  });
});
