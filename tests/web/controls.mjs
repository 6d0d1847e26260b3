// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's Controls dialog: beside the picture, never over it; Z added to turn left there
// turns the wall as the left Shift does, a key bound twice is refused, a pad's button (a virtual
// pad's L3) added to turn right turns it too, the bindings are kept in the page's storage and
// hold after a reload, and back to the game's own keys Z turns nothing.
//   node tests/web/controls.mjs ENGINE BUILD_DIR [SHOTS_DIR]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { openBrowser, play, readScreen, testArguments, waitForScreen } from './browser.mjs';
import { isGame, isMenu, isTitle, wallAround } from './screens.mjs';

const { engine, rest: [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] } =
  testArguments();
mkdirSync(shotsDir, { recursive: true });

const L3 = 10; // the standard layout's left stick press, which the game's table leaves free
const TurnLeft = 0, TurnRight = 1;

const browser = await openBrowser(engine, buildDir, { pad: 'late' });
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const shot = (name) => browser.screenshot(join(shotsDir, `${engine}-controls-${name}.png`));
const said = () => browser.text('#controls-dialog .said');
const kept = (name) => browser.evaluate((n) => localStorage.getItem(`zarvok-controls.${n}`), name);
const shown = (row) => browser.evaluate((r) => [...document.querySelectorAll(
  `#controls-dialog button.bind[data-row="${r}"]:not(.add)`)].map((b) => b.textContent), row);

// Asks the dialog for a new control of `row`, then does what `press` does.
async function add(row, press) {
  await browser.click(`#controls-dialog button.add[data-row="${row}"]`);
  // (a boolean: an element is not a value every engine's driver can hand back)
  await browser.waitFor(() => document.querySelector('#controls-dialog button.awaited') !== null,
                        null, { what: 'the dialog waiting for a key or button' });
  assert.match(await said(), /^Press the key or button for /);
  await press();
}

async function saysSo(pattern) {
  await browser.waitFor((p) => new RegExp(p).test(
    document.querySelector('#controls-dialog .said').textContent), pattern.source,
  { what: `the dialog saying ${pattern}` });
}

// Holding `hold` for a while turns the wall; or does not.
async function turns(what, hold, release, expected = true) {
  const before = await readScreen(browser);
  await hold();
  await pause(300);
  await release();
  await pause(60);
  const changed = (await readScreen(browser)).changed(before, ...wallAround);
  assert.equal(changed > 50, expected, `${what}: ${changed} pixels changed around the fort`);
}
const key = (code) => [() => browser.keyDown(code), () => browser.keyUp(code)];
const padButton = (index) => [
  () => browser.evaluate((i) => testPad.set(i, 1), index),
  () => browser.evaluate((i) => testPad.set(i, 0), index),
];

async function toAGame() {
  await browser.press('Space');
  await waitForScreen(browser, 'the menu', isMenu);
  await browser.press('KeyP');
  await waitForScreen(browser, 'a game', isGame);
  await pause(200);
}

await play('controls', browser, shot, async () => {
  await browser.goto(browser.url);
  await waitForScreen(browser, 'the title picture', isTitle);
  await browser.evaluate(() => testPad.plug());
  assert.ok(!(await browser.visible('#controls-dialog')), 'the dialog is closed at first');
  await browser.click('button.controls');
  await browser.waitFor(() => !document.getElementById('controls-dialog').hidden, null,
                        { what: 'the dialog open' });

  // Beside the picture: the two do not overlap, and the picture keeps its 4:3.
  const screen = await browser.box('#screen'), dialog = await browser.box('#controls-dialog');
  const apart = dialog.x >= screen.x + screen.width - 1 || dialog.y >= screen.y + screen.height - 1;
  assert.ok(apart, `the dialog ${JSON.stringify(dialog)} is beside the picture ${JSON.stringify(screen)}`);
  assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.02, 'the picture keeps its 4:3');
  assert.deepEqual(await shown(TurnLeft), ['Left Shift', 'Pad LB', 'Pad left', 'Stick left']);

  await add(TurnLeft, () => browser.press('KeyZ'));
  await saysSo(/^Z now gives Turn left$/);
  assert.equal(await kept('turn_left'), 'ShiftLeft, PadLB, PadLeft, PadStickLeft, KeyZ');

  // Z gives turn left already: refused, and nothing changes.
  await add(TurnRight, () => browser.press('KeyZ'));
  await saysSo(/^Not bound twice: Z already gives Turn left$/);
  assert.equal(await kept('turn_right'), null, 'nothing kept of a refusal');

  await add(TurnRight, async () => {
    await padButton(L3)[0]();
    await pause(100);
    await padButton(L3)[1]();
  });
  await saysSo(/^Pad L3 now gives Turn right$/);
  assert.equal(await kept('turn_right'), 'ShiftRight, PadRB, PadRight, PadStickRight, PadL3');
  await shot('1-dialog');

  await toAGame();
  await turns('Z', ...key('KeyZ'));
  await turns('the pad\'s L3', ...padButton(L3));
  await turns('X, bound to nothing', ...key('KeyX'), false);
  await shot('2-game');

  // After a reload the storage gives the same bindings.
  await browser.reload();
  await waitForScreen(browser, 'the title picture again', isTitle);
  await browser.click('button.controls');
  await browser.waitFor(() => !document.getElementById('controls-dialog').hidden, null,
                        { what: 'the dialog open again' });
  assert.deepEqual(await shown(TurnLeft), ['Left Shift', 'Pad LB', 'Pad left', 'Stick left', 'Z']);
  await browser.evaluate(() => testPad.plug());
  await toAGame();
  await turns('Z after a reload', ...key('KeyZ'));
  await turns('L3 after a reload', ...padButton(L3));

  // Back to the game's own keys: nothing kept, and Z turns nothing.
  await browser.click('#controls-dialog button.own');
  await saysSo(/^Every key is the game's own again$/);
  assert.equal(await kept('turn_left'), null);
  assert.equal(await kept('turn_right'), null);
  assert.deepEqual(await shown(TurnLeft), ['Left Shift', 'Pad LB', 'Pad left', 'Stick left']);
  await browser.click('#controls-dialog button.close');
  await turns('Z, the game\'s own again', ...key('KeyZ'), false);
  await turns('the left Shift', ...key('ShiftLeft'));
});
