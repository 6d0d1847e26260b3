// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Recordings in the browser: a run played in the page is saved twice with "Save recording" (a
// copy in the menu after a game, and the whole run after QUIT), both played by the native
// program without a window (the copy ends on the very picture the page showed; the whole run
// ends as the program did), and the whole run played back in the page after choosing it with
// "Play a recording", until the same picture comes, where Esc ends the playback.
//   node tests/web/recording.mjs ENGINE BUILD_DIR NATIVE_DIR [OUT_DIR]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

import {
  openBrowser, pictureChecksum, play, readScreen, testArguments, waitForScreen,
} from './browser.mjs';
import { isGame, isMenu, isTitle, menuScoreLine } from './screens.mjs';

const {
  engine, rest: [buildDir = 'build-web', nativeDir = 'build', outDir = join(buildDir, 'e2e-recordings')],
} = testArguments();
mkdirSync(outDir, { recursive: true });
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

const browser = await openBrowser(engine, buildDir);
const shot = (name) => browser.screenshot(join(outDir, `${engine}-${name}.png`));

// The mouse is the page's again first (Esc in a browser), or the click would be the game's.
async function saveRecording(name) {
  await browser.evaluate(() => document.exitPointerLock());
  await browser.waitFor(() => document.pointerLockElement === null, null,
                        { what: 'the mouse given back' });
  const saved = await browser.download(() => browser.click('#save-recording'));
  assert.match(saved.name, /^zarvok-\d{8}-\d{6}\.zrec$/);
  const path = resolve(outDir, `${engine}-${name}`);
  copyFileSync(saved.path, path);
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

await play('recording', browser, shot, async () => {
  await browser.goto(browser.url);
  await waitForScreen(browser, 'the title', isTitle);
  await browser.click('#overlay');
  await browser.press('Space');
  await waitForScreen(browser, 'the menu', isMenu);
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter', 'KeyP']) // AVERAGE
    await browser.press(key);
  await waitForScreen(browser, 'a game', isGame);
  await browser.keyDown('ShiftRight');
  await pause(500);
  await browser.keyUp('ShiftRight');
  await pause(10000); // segments land
  await browser.keyDown('ControlLeft');
  await browser.press('End');
  await browser.keyUp('ControlLeft');
  await waitForScreen(browser, 'the menu with the score', (s) => isMenu(s) && s.lit(...menuScoreLine) > 0);
  await pause(500);
  const menu = pictureChecksum(await readScreen(browser));
  const copy = await saveRecording('menu-with-score.zrec');
  await browser.press('KeyQ');
  await browser.waitFor(() => !document.getElementById('ended').hidden, null,
                        { what: 'the end of the program' });
  const whole = await saveRecording('whole-run.zrec');

  const menuPlayed = playNatively(copy);
  assert.equal(menuPlayed.frame, menu, 'the copy ends on the picture the page showed');
  const wholePlayed = playNatively(whole);
  assert.match(wholePlayed.out, /Where walls are only as strong as the hands that built them/);
  assert.equal(wholePlayed.score, menuPlayed.score, 'the same game in both');
  assert.ok(Number(wholePlayed.score) > 0, 'a game that scored');
  console.log(`native playback: the menu's picture ${menu}, score ${wholePlayed.score}`);

  // Back in the page: the whole run chosen with "Play a recording" plays after the page loads
  // again; the player's keys are not the game's, and Esc ends it.
  await browser.chooseFile('#recording-file', whole);
  await browser.waitFor(() => /Playing a recording/.test(document.getElementById('recordings')?.textContent),
                        null, { what: 'the page loaded again to play the recording' });
  await waitForScreen(browser, 'the title, played back', isTitle);
  await browser.press('KeyQ');
  await waitForScreen(browser, 'the menu with the score, played back',
                      (s) => pictureChecksum(s) === menu, 60000);
  await browser.press('Escape');
  await browser.waitFor(() => !document.getElementById('ended').hidden, null,
                        { what: 'the end of the playback' });
  assert.equal(await browser.text('#ended'), 'Zarvok has ended.');
});
