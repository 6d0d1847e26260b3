// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The web version end to end in a real browser: the page loads and shows the title, the
// overlay's click starts the sound, keys go through the menu, a game starts, Shift turns the
// wall, Ctrl+End ends the game, the menu shows the score, and quitting ends the program in the
// page with the farewell.
//   node tests/web/e2e.mjs BUILD_DIR [SHOTS_DIR]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { openBrowser, play, readScreen, waitForScreen } from './browser.mjs';
import {
  cursorAt, isGame, isMenu, isTitle, menuScoreLine, wallAround,
} from './screens.mjs';

const [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] = process.argv.slice(2);
mkdirSync(shotsDir, { recursive: true });

const browser = await openBrowser(buildDir);
const { page } = browser;
const shot = (name) => page.locator('#screen').screenshot({ path: join(shotsDir, `${name}.png`) });

// How loud the speaker has been: an analyser listens to what the page's audio node plays.
async function watchSound() {
  await page.evaluate(() => {
    const { context, node } = ZarvokPage.audio;
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    node.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    window.zarvokPeak = 0;
    setInterval(() => {
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) window.zarvokPeak = Math.max(window.zarvokPeak, Math.abs(v));
    }, 10);
  });
}

await play('e2e', browser, shot, async () => {
    await page.goto(browser.url);
    await waitForScreen(page, 'the title picture', isTitle);
    assert.ok(await page.isVisible('#overlay'), 'the overlay asks for a click');
    assert.ok(await page.isHidden('#controls'), 'no on-screen controls without a touch screen');
    // The footer says where the exact source is, and the server has it beside the page.
    const source = await page.getAttribute('#about a', 'href');
    assert.match(source, /^zarvok-\d+\.\d+\.\d+\.tar\.gz$/, 'the footer names the source archive');
    const archive = await page.request.get(new URL(source, browser.url).href);
    assert.equal(archive.status(), 200, `${source} is served beside the page`);
    assert.deepEqual([...(await archive.body()).subarray(0, 2)], [0x1f, 0x8b], 'a gzip archive');
    await shot('1-title');

    // The click starts the sound; the overlay goes; the game does not see the click.
    await page.click('#overlay');
    assert.ok(await page.isHidden('#overlay'), 'the overlay is gone after the click');
    await page.waitForFunction(() => ZarvokPage.audio.node && ZarvokPage.audio.context.state === 'running');
    await watchSound();

    // A key ends the title; the menu has no score line before a game.
    await page.keyboard.press('Space');
    let screen = await waitForScreen(page, 'the menu', isMenu);
    assert.equal(screen.lit(...menuScoreLine), 0, 'no score line before a game');
    assert.ok(screen.lit(...cursorAt(75)) > 0, 'the cursor starts on READ THIS!');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
    screen = await waitForScreen(page, 'the cursor on PLAY ZARVOK', (s) => s.lit(...cursorAt(105)) > 0);
    assert.equal(screen.lit(...cursorAt(75)), 0, 'the cursor has left READ THIS!');
    await shot('2-menu');

    await page.keyboard.press('Enter');
    await waitForScreen(page, 'a game', isGame);
    // The level opens with two flashes and their buzz.
    await page.waitForFunction(() => window.zarvokPeak > 0.05, null, { timeout: 5000 });
    // The wall stands still on its own for a moment: segments are still far out.
    await page.waitForTimeout(300);
    const before = await readScreen(page);
    await page.waitForTimeout(300);
    const still = await readScreen(page);
    assert.equal(still.changed(before, ...wallAround), 0, 'the wall stands still without a key');
    await shot('3-game');

    await page.keyboard.down('ShiftLeft');
    await page.waitForTimeout(400);
    await page.keyboard.up('ShiftLeft');
    const turned = await readScreen(page);
    const moved = turned.changed(still, ...wallAround);
    assert.ok(moved > 50, `Shift turns the wall (${moved} pixels changed around the fort)`);
    await shot('4-turned');

    // Esc: the game opens its options, and the browser takes the mouse back (headless chromium
    // leaves that to the page). Esc again goes on.
    assert.ok(await page.evaluate(() => document.pointerLockElement !== null), 'the mouse is held');
    await page.keyboard.press('Escape');
    await page.evaluate(() => document.exitPointerLock());
    await page.waitForFunction(() => document.pointerLockElement === null);
    await page.keyboard.press('Escape');

    await page.keyboard.down('ControlLeft');
    await page.keyboard.press('End');
    await page.keyboard.up('ControlLeft');
    screen = await waitForScreen(page, 'the menu after the game', isMenu);
    assert.ok(screen.lit(...menuScoreLine) > 0, 'the menu shows the score line');
    await shot('5-score');

    // A click in the canvas takes the mouse and is not the game's: the menu would take it for
    // Enter and start a game on PLAY ZARVOK. Then sliding the mouse down moves the cursor.
    await page.click('#canvas');
    await page.waitForFunction(() => document.pointerLockElement !== null);
    await page.waitForTimeout(500);
    screen = await readScreen(page);
    assert.ok(isMenu(screen) && screen.lit(...cursorAt(105)) > 0, 'the click stays the page\'s');
    await page.mouse.move(640, 375); // from the click's place: 15 pixels, 5 mickeys down
    await waitForScreen(page, 'the cursor moved by the mouse', (s) => s.lit(...cursorAt(115)) > 0);

    // A French keyboard (its keys as the browser reports them): the key in the place of the US
    // Q types A and does not quit; the key marked Q, in the place of the US A, does.
    const azerty = (code, key) => page.evaluate(([c, k]) => {
      for (const type of ['keydown', 'keyup'])
        window.dispatchEvent(new KeyboardEvent(type, { code: c, key: k, cancelable: true }));
    }, [code, key]);
    await azerty('KeyQ', 'a');
    await page.waitForTimeout(500);
    screen = await readScreen(page);
    assert.ok(screen && isMenu(screen), 'the A of a French keyboard does not quit');

    // QUIT: the closing picture, then text mode with the farewell, and the page says it ended.
    await azerty('KeyA', 'q');
    await page.waitForSelector('#ended', { state: 'visible', timeout: 15000 });
    assert.match(await page.textContent('#ended'), /^Zarvok has ended/);
    assert.match(await page.textContent('#text'), /Where walls are only as strong as the hands/);
    assert.ok(await page.isHidden('#canvas'), 'text mode hides the canvas');
    await shot('6-ended');
});
