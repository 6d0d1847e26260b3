// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The web version played from the title to the farewell with a game pad alone: a pad of the
// standard layout, given to the page by an init script (fake_pad.mjs), every row of the pad's
// table exercised through what the game does with it, a held button repeating, the pad pulled
// out while it holds a button and plugged in again, and the game silent until the first key,
// with the overlay saying so.
//   node tests/web/pad.mjs ENGINE BUILD_DIR [SHOTS_DIR]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { openBrowser, play, readScreen, testArguments, waitForScreen } from './browser.mjs';
import {
  cursorAt, isGame, isMenu, isTitle, levelLabel, menuScoreLine, mouseLabel, optionsLines,
  soundLabel, wallAround,
} from './screens.mjs';

const { engine, rest: [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] } =
  testArguments();
mkdirSync(shotsDir, { recursive: true });

// The standard layout's buttons.
const A = 0, B = 1, X = 2, Y = 3, LB = 4, RB = 5, LT = 6, RT = 7, Back = 8, Start = 9;
const Up = 12, Down = 13, Left = 14, Right = 15;

const browser = await openBrowser(engine, buildDir, { pad: 'late' });
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const shot = (name) => browser.screenshot(join(shotsDir, `${engine}-pad-${name}.png`));
const set = (index, value) => browser.evaluate(([i, v]) => testPad.set(i, v), [index, value]);
const axis = (index, value) => browser.evaluate(([i, v]) => testPad.axis(i, v), [index, value]);
async function press(index, ms = 80) {
  await set(index, 1);
  await pause(ms);
  await set(index, 0);
  await pause(80);
}
async function push(index, value, ms = 150) {
  await axis(index, value);
  await pause(ms);
  await axis(index, 0);
  await pause(80);
}
const cursorOn = (row) =>
  waitForScreen(browser, `the cursor at ${row}`, (s) => s.lit(...cursorAt(row)) > 0);

// Holding a control (set or undo by the functions given) turns the wall; or does not.
async function turns(what, hold, release, expected = true) {
  const before = await readScreen(browser);
  await hold();
  await pause(300);
  await release();
  await pause(60);
  const changed = (await readScreen(browser)).changed(before, ...wallAround);
  assert.equal(changed > 50, expected, `${what}: ${changed} pixels changed around the fort`);
}

await play('pad', browser, shot, async () => {
    await browser.goto(browser.url);
    await waitForScreen(browser, 'the title picture', isTitle);
    await browser.evaluate(() => testPad.plug());

    // A ends the title. A pad is not the player's own to the browser: no sound yet, and the
    // overlay says so without hiding the picture.
    await press(A);
    await waitForScreen(browser, 'the menu', isMenu);
    assert.ok(await browser.evaluate(() => ZarvokPage.element('overlay').classList.contains('pad')));
    assert.match(await browser.text('#overlay'), /without sound: press a key, tap or click/);
    assert.equal(await browser.evaluate(() => ZarvokSound.context), null, 'the game plays silent');
    await shot('1-menu-silent');

    // Down and Up by the D-pad and the stick; a stick within half its travel does nothing.
    await press(Down);
    await cursorOn(85);
    await push(1, 0.8);
    await cursorOn(95);
    await push(1, 0.45, 300);
    await push(1, -0.45, 300);
    assert.ok((await readScreen(browser)).lit(...cursorAt(95)) > 0, 'half the travel moves nothing');
    await press(Up);
    await cursorOn(85);
    await push(1, -1);
    await cursorOn(75);
    // Held, Down repeats as a held key: past every item to QUIT.
    await press(Down, 1300);
    await cursorOn(125);
    await press(Up);
    await press(Up);
    await cursorOn(105);
    await press(A);
    await waitForScreen(browser, 'a game', isGame);
    await pause(200);

    // Every control that turns the wall, held; a stick within half its travel does not.
    await turns('D-pad left', () => set(Left, 1), () => set(Left, 0));
    await turns('D-pad right', () => set(Right, 1), () => set(Right, 0));
    await turns('the stick left', () => axis(0, -0.9), () => axis(0, 0));
    await turns('the stick right', () => axis(0, 0.9), () => axis(0, 0));
    await turns('the stick within half', () => axis(0, -0.4), () => axis(0, 0), false);
    await turns('LB', () => set(LB, 1), () => set(LB, 0));
    await turns('RB', () => set(RB, 1), () => set(RB, 0));
    await shot('2-game');

    // Pulled out while RB is held, the pad lets go: the wall stands still. Plugged in, it plays.
    await set(RB, 1);
    await pause(200);
    await browser.evaluate(() => testPad.unplug());
    await turns('a pad pulled out', async () => {}, async () => {}, false);
    await browser.evaluate(() => testPad.plug());
    await turns('the pad plugged in again', () => set(LB, 1), () => set(LB, 0));

    // The options: Start opens them; X and Y are S and M, unless a trigger holds Ctrl (Ctrl+S
    // and Ctrl+M are other keys to the game); a trigger within half its travel holds nothing.
    await press(Start);
    let options = await waitForScreen(browser, 'the options', (s) => s.lit(...optionsLines) > 500);
    await set(LT, 1);
    await press(X);
    await set(RT, 1);
    await press(Y);
    await set(LT, 0);
    await set(RT, 0);
    await pause(300);
    let screen = await readScreen(browser);
    assert.equal(screen.changed(options, ...soundLabel), 0, 'LT held: X is Ctrl+S');
    assert.equal(screen.changed(options, ...mouseLabel), 0, 'RT held: Y is Ctrl+M');
    await set(LT, 0.4);
    await press(X);
    await set(LT, 0);
    options = await waitForScreen(browser, 'the sound switched by X',
                                  (s) => s.changed(options, ...soundLabel) > 0);
    await press(Y);
    await waitForScreen(browser, 'the mouse speed stepped by Y',
                        (s) => s.changed(options, ...mouseLabel) > 0);
    await shot('3-options');
    await press(B);
    await waitForScreen(browser, 'the options closed by B', (s) => s.lit(...optionsLines) === 0);
    await press(Start);
    await waitForScreen(browser, 'the options opened again', (s) => s.lit(...optionsLines) > 500);
    await press(Start);
    await waitForScreen(browser, 'the options closed by Start', (s) => s.lit(...optionsLines) === 0);

    // Back alone does nothing, nor does Back pressed while Start is held (Start's Esc opens the
    // options, and closes them again); Start pressed while Back is held ends the game (Ctrl+End).
    await press(Back);
    await pause(300);
    assert.ok(isGame(await readScreen(browser)), 'Back alone ended the game');
    await set(Start, 1); // (let go before it repeats)
    await pause(100);
    await press(Back);
    await set(Start, 0);
    await waitForScreen(browser, 'the options by Start', (s) => s.lit(...optionsLines) > 500);
    await pause(300);
    screen = await readScreen(browser);
    assert.ok(screen.lit(...levelLabel) > 0 && screen.lit(...optionsLines) > 500,
              'Back after Start ended the game');
    await press(Start);
    await waitForScreen(browser, 'the options closed by Start again',
                        (s) => s.lit(...optionsLines) === 0);
    await set(Back, 1);
    await pause(100);
    await press(Start);
    await set(Back, 0);
    screen = await waitForScreen(browser, 'the menu after the game', isMenu);
    assert.ok(screen.lit(...menuScoreLine) > 0, 'the menu shows the score line');

    // The first key turns the sound on (Shift alone gives the game nothing).
    await browser.press('ShiftLeft');
    await browser.waitFor(() => ZarvokSound.ran, null,
                          { what: 'the sound running' });
    assert.ok(!(await browser.visible('#overlay')), 'the note has gone with the key');

    await press(Down, 700);
    await cursorOn(125);
    await shot('4-quit');
    await press(A);
    await browser.waitFor(() => !document.getElementById('ended').hidden, null,
                          { what: 'the end of the program' });
    assert.match(await browser.text('#text'), /Where walls are only as strong as the hands/);
});
