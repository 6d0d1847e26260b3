// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Recordings in the browser: a run played in the page is saved twice with "Save recording" (a
// copy in the menu after a game, and the whole run after QUIT), both played by the native
// program without a window (the copy ends on the very picture the page showed; the whole run
// ends as the program did), and the whole run played back in the page after choosing it with
// "Play a recording", until the same picture comes, where Esc ends the playback.
//   node tests/web/recording.mjs BUILD_DIR NATIVE_DIR [OUT_DIR]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { openBrowser, readScreen, waitForScreen } from './browser.mjs';

const [buildDir = 'build-web', nativeDir = 'build', outDir = join(buildDir, 'e2e-recordings')] =
  process.argv.slice(2);
mkdirSync(outDir, { recursive: true });

const menuPlayItem = [116, 105, 200, 111];
const menuScoreLine = [117, 30, 230, 37];
const levelNumber = [243, 49, 257, 56];
const isTitle = (s) => s.lit(0, 0, 320, 200) > 15000;
const isMenu = (s) => s.lit(...menuPlayItem) > 0 && s.lit(243, 42, 278, 49) === 0 && !isTitle(s);
const isGame = (s) => s.lit(...levelNumber) > 0 && s.at(2, 198) === 0;

// CRC-32 of the picture as RGB bytes, row by row: the frame checksum of the native program.
function pictureChecksum(screen) {
  let crc = 0xffffffff;
  for (const pixel of screen.pixels)
    for (const byte of [pixel >> 16, (pixel >> 8) & 0xff, pixel & 0xff]) {
      crc ^= byte;
      for (let k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
    }
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

// The mouse is the page's again first (Esc in a browser), or the click would be the game's.
async function saveRecording(page, name) {
  await page.evaluate(() => document.exitPointerLock());
  await page.waitForFunction(() => document.pointerLockElement === null);
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.click('#save-recording')]);
  const path = resolve(outDir, name);
  await download.saveAs(path);
  assert.match(download.suggestedFilename(), /^zarvok-\d{8}-\d{6}\.zrec$/);
  return path;
}

// The native program plays a recording without a window, where its data files are.
function playNatively(path) {
  const run = spawnSync(resolve(nativeDir, 'zarvok'), ['--play', path, '--headless'],
                        { cwd: resolve(nativeDir), encoding: 'utf8' });
  assert.equal(run.status, 0, `native playback of ${path}: ${run.stderr}`);
  assert.equal(run.stderr, '');
  return {
    out: run.stdout,
    score: run.stdout.match(/^score (\d+)$/m)[1],
    frame: run.stdout.match(/^frame ([0-9a-f]{8})$/m)[1],
  };
}

const browser = await openBrowser(buildDir);
const { page } = browser;
try {
  await page.goto(browser.url);
  await waitForScreen(page, 'the title', isTitle);
  await page.click('#overlay');
  await page.keyboard.press('Space');
  await waitForScreen(page, 'the menu', isMenu);
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter', 'KeyP']) // AVERAGE
    await page.keyboard.press(key);
  await waitForScreen(page, 'a game', isGame);
  await page.keyboard.down('ShiftRight');
  await page.waitForTimeout(500);
  await page.keyboard.up('ShiftRight');
  await page.waitForTimeout(10000); // segments land
  await page.keyboard.down('ControlLeft');
  await page.keyboard.press('End');
  await page.keyboard.up('ControlLeft');
  await waitForScreen(page, 'the menu with the score', (s) => isMenu(s) && s.lit(...menuScoreLine) > 0);
  await page.waitForTimeout(500);
  const menu = pictureChecksum(await readScreen(page));
  const copy = await saveRecording(page, 'menu-with-score.zrec');
  await page.keyboard.press('KeyQ');
  await page.waitForSelector('#ended', { state: 'visible', timeout: 15000 });
  const whole = await saveRecording(page, 'whole-run.zrec');

  const menuPlayed = playNatively(copy);
  assert.equal(menuPlayed.frame, menu, 'the copy ends on the picture the page showed');
  const wholePlayed = playNatively(whole);
  assert.match(wholePlayed.out, /Where walls are only as strong as the hands that built them/);
  assert.equal(wholePlayed.score, menuPlayed.score, 'the same game in both');
  assert.ok(Number(wholePlayed.score) > 0, 'a game that scored');
  console.log(`native playback: the menu's picture ${menu}, score ${wholePlayed.score}`);

  // Back in the page: the whole run chosen with "Play a recording" plays after the page loads
  // again; the player's keys are not the game's, and Esc ends it.
  await Promise.all([page.waitForEvent('load'),
                     page.setInputFiles('#recording-file', whole)]);
  assert.match(await page.textContent('#recordings'), /Playing a recording/);
  await waitForScreen(page, 'the title, played back', isTitle);
  await page.keyboard.press('KeyQ');
  await waitForScreen(page, 'the menu with the score, played back',
                      (s) => pictureChecksum(s) === menu, 60000);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#ended', { state: 'visible', timeout: 15000 });
  assert.equal(await page.textContent('#ended'), 'Zarvok has ended.');
  assert.deepEqual(browser.problems, [], 'no errors in the page');
  console.log('web recording: passed');
} catch (error) {
  await page.screenshot({ path: join(outDir, 'failure.png') }).catch(() => {});
  console.error(error);
  console.error(browser.problems.join('\n'));
  process.exitCode = 1;
} finally {
  await browser.close();
}
