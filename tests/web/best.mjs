// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The player's best runs in the page: a game played in the page is said beside the picture as a
// new best and enters the Best runs panel with the score, level, length and date that the native
// program's `--results` gives for its run, saved with the entry's Save; the runs worker says of
// that file what `zarvok --results FILE --json` says, to the byte; the entry is there after a
// reload and after an offline start, where Watch plays the run to the last picture that
// `zarvok --play FILE --headless` shows; the page asks once for its storage to be kept; the
// keeping switch keeps no new run and stays off after a reload; and a board's script (a stand-in
// of the test's own) gives the panel and the note a Submit that hands the board the run and the
// player's name, which the page has no button for without it.
//   node tests/web/best.mjs ENGINE BUILD_DIR NATIVE_DIR [OUT_DIR]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import {
  openBrowser, pictureChecksum, play, readScreen, testArguments, waitForScreen,
} from './browser.mjs';
import { isGame, isMenu, isTitle, menuScoreLine } from './screens.mjs';

const {
  engine, rest: [buildDir = 'build-web', nativeDir = 'build', outDir = join(buildDir, 'e2e-shots')],
} = testArguments();
mkdirSync(outDir, { recursive: true });
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The test's own script, before the page's: it counts the page's asks to keep its storage, and
// stands in for a zarvok-board's script while the test says so.
const testScript = `(${function () {
  const storage = navigator.storage;
  if (storage && storage.persist) {
    const persist = storage.persist.bind(storage);
    storage.persist = () => {
      const asked = Number(sessionStorage.getItem('zarvok-test-persist') || 0) + 1;
      sessionStorage.setItem('zarvok-test-persist', String(asked));
      return persist();
    };
  }
  if (sessionStorage.getItem('zarvok-test-board') !== 'on') return;
  const standIn = {
    available: () => Promise.resolve(true),
    submit: (bytes, name) => {
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      sessionStorage.setItem('zarvok-test-submitted', JSON.stringify({ name, bytes: btoa(text) }));
      return Promise.resolve({ ok: true, message: 'Accepted: 1st on AVERAGE today.', url: '/runs/7' });
    },
  };
  // The page's board.js sets its own, which asks the host: the stand-in stays in its place.
  Object.defineProperty(window, 'zarvokBoard', { get: () => standIn, set: () => {} });
}})();\n`;
const scripts = { 'zarvok-test-best.js': testScript };

const browser = await openBrowser(engine, buildDir, { scripts });
const shot = (name) => browser.screenshot(join(outDir, `${engine}-best-${name}.png`));

// The native program on a recording, where its data files are.
function native(...args) {
  const run = spawnSync(resolve(nativeDir, 'zarvok'), args, { cwd: resolve(nativeDir), encoding: 'utf8' });
  assert.equal(run.status, 0, `zarvok ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}

async function toTheMenu() {
  await waitForScreen(browser, 'the title', isTitle);
  await browser.click('#overlay');
  await browser.press('Space');
  await waitForScreen(browser, 'the menu', isMenu);
}

// A game from the menu, ended with Ctrl+End once `seconds` have passed (turning the wall
// meanwhile, so that segments land and score).
async function game(seconds) {
  await browser.press('KeyP');
  await waitForScreen(browser, 'a game', isGame);
  if (seconds) {
    await browser.keyDown('ShiftRight');
    await pause(500);
    await browser.keyUp('ShiftRight');
    await pause(seconds * 1000);
  }
  await browser.keyDown('ControlLeft');
  await browser.press('End');
  await browser.keyUp('ControlLeft');
  await waitForScreen(browser, 'the menu with the score', (s) => isMenu(s) && s.lit(...menuScoreLine) > 0);
}

// The mouse is the page's again (Esc in a browser), or a click would be the game's.
async function freeMouse() {
  await browser.evaluate(() => document.exitPointerLock());
  await browser.waitFor(() => document.pointerLockElement === null, null, { what: 'the mouse given back' });
}

// The panel opened, once the runs worker has answered: each entry as it shows it.
async function panel() {
  await freeMouse();
  if (await browser.evaluate(() => document.getElementById('best').hidden)) await browser.click('#best-runs');
  await browser.waitFor(() => document.querySelectorAll('#best .difficulty').length === 4, null,
                        { what: 'the panel with its tables' });
  return browser.evaluate(() => [...document.querySelectorAll('#best .difficulty')].flatMap((part) =>
    [...part.querySelectorAll('tbody tr')].map((row) => {
      const cells = [...row.cells].map((c) => c.textContent);
      return {
        difficulty: part.querySelector('h3').textContent, place: cells[0], date: cells[1],
        score: cells[2], level: cells[3], length: cells[4], run: row.dataset.run,
        game: Number(row.dataset.game), buttons: [...row.querySelectorAll('button')].map((b) => b.textContent),
      };
    })));
}

const runsStored = () => browser.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open('zarvok-runs');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const count = open.result.transaction('runs').objectStore('runs').count();
    count.onsuccess = () => {
      open.result.close();
      done(count.result);
    };
  };
}));

const note = () => browser.evaluate(() => {
  const e = document.getElementById('best-note');
  return e.hidden ? null : { text: e.firstChild.textContent, buttons: e.querySelectorAll('button').length };
});

const two = (n) => String(n).padStart(2, '0');
// The date the panel shows for a game that began `ms` after the run named `run` began.
function dateOf(run, ms) {
  const [, y, mo, d, h, mi, s] = run.match(/^run-(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)-\d+\.zrec$/).map(Number);
  const at = new Date(Date.UTC(y, mo - 1, d, h, mi, s) + Math.floor(ms / 1000) * 1000);
  return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}:${two(at.getMinutes())}`;
}

const persistAsked = () => browser.evaluate(() => Number(sessionStorage.getItem('zarvok-test-persist') || 0));

await play('best', browser, shot, async () => {
  await browser.goto(browser.url);
  await toTheMenu();
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await browser.press(key); // AVERAGE
  await game(10);
  const said = await browser.waitFor(() => {
    const e = document.getElementById('best-note');
    return !e.hidden && e.textContent;
  }, null, { what: 'the new best said' });
  assert.match(said, /^New best on AVERAGE: [1-9]\d*0, 1st$/);
  assert.equal((await note()).buttons, 0, 'no Submit without a board');
  // (WebKitGTK has no navigator.storage to ask.)
  const canAsk = await browser.evaluate(() => !!(navigator.storage && navigator.storage.persist));
  assert.equal(await persistAsked(), canAsk ? 1 : 0, 'the page asked to keep its storage');
  if (engine === 'firefox')
    assert.ok(await browser.evaluate(() => navigator.storage.persisted()), 'the storage is kept');

  let entries = await panel();
  assert.equal(entries.length, 1, JSON.stringify(entries));
  const [entry] = entries;
  assert.equal(entry.difficulty, 'AVERAGE');
  assert.equal(entry.place, '1');
  assert.equal(said, `New best on AVERAGE: ${entry.score}, 1st`);
  assert.deepEqual(entry.buttons, ['Watch', 'Save'], 'Watch and Save, no Submit without a board');
  await shot('1-panel');

  // Save: the run as a file, which the native program proves the same.
  const saved = await browser.download(() => browser.click(`#best tr[data-run="${entry.run}"] .save`));
  assert.equal(saved.name, entry.run);
  const file = resolve(outDir, `${engine}-best-${entry.run}`);
  copyFileSync(saved.path, file);
  const json = native('--results', file, '--json');
  const proven = JSON.parse(json);
  assert.equal(proven.recording.state, 'whole');
  assert.equal(proven.games.length, 1);
  const [g] = proven.games;
  assert.deepEqual([entry.score, entry.level, entry.length, entry.date],
                   [String(g.score), String(g.level_reached),
                    `${Math.floor(g.length_ms / 60000)}:${two(Math.floor(g.length_ms / 1000) % 60)}`,
                    dateOf(entry.run, g.start_ms)]);
  assert.ok(Math.abs(new Date(entry.date.replace(' ', 'T')) - Date.now()) < 10 * 60000, 'dated today');
  const bytes = readFileSync(file).toString('base64');
  const worker = await browser.evaluate((b) => ZarvokBest.results(Uint8Array.from(atob(b), (c) => c.charCodeAt(0))), bytes);
  assert.equal(worker, json, 'the worker proves what zarvok --results --json proves');
  const played = native('--play', file, '--headless');
  const frame = played.match(/^frame ([0-9a-f]{8})$/m)[1];
  assert.equal(played.match(/^score (\d+)$/m)[1], entry.score);
  console.log(`the page's run ${entry.run}: score ${entry.score}, level ${entry.level}, last picture ${frame}`);

  // After a reload, the same.
  await browser.reload();
  await waitForScreen(browser, 'the title again', isTitle);
  entries = await panel();
  assert.deepEqual(entries, [entry], 'the entry after a reload');

  // Offline: the page and its worker from the service worker's cache.
  await browser.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await browser.waitFor(() => navigator.serviceWorker.controller !== null, null,
                        { what: 'the service worker in control' });
  await browser.evaluate(() => caches.keys().then((names) => caches.open(names[0]))
    .then((cache) => cache.addAll(['zarvok-test-hook.js', 'zarvok-test-best.js'])));
  await browser.stopServer();
  await browser.reload();
  await waitForScreen(browser, 'the title offline', isTitle);
  entries = await panel();
  assert.deepEqual(entries, [entry], 'the entry offline');
  await shot('2-offline');

  // Watch: the run played in the page, to the picture its native playback ends on.
  await browser.click(`#best tr[data-run="${entry.run}"] .watch`);
  await browser.waitFor(() => /Playing a recording/.test(document.getElementById('recordings')?.textContent),
                        null, { what: 'the page loaded again to play the run' });
  await browser.waitFor(() => !document.getElementById('ended').hidden, null,
                        { timeout: 90000, what: 'the end of the playback' });
  assert.equal(pictureChecksum(await readScreen(browser)), frame, 'Watch ends on the same picture');
  assert.equal(await persistAsked(), canAsk ? 1 : 0, 'asked once');
  await shot('3-watched');

  // The switch: no new run kept while it is off, and it stays off after a reload.
  await browser.serve(buildDir);
  await browser.reload();
  await waitForScreen(browser, 'the title', isTitle);
  await panel();
  await browser.click('#keep-runs');
  assert.equal(await browser.evaluate(() => document.getElementById('keep-runs').checked), false);
  await browser.reload();
  await toTheMenu();
  await panel();
  assert.equal(await browser.evaluate(() => document.getElementById('keep-runs').checked), false,
               'still off after a reload');
  await game(0);
  await pause(2000);
  assert.equal(await note(), null, 'no new best said');
  assert.equal(await runsStored(), 1, 'no run kept');
  assert.deepEqual(await panel(), [entry]);
  await browser.click('#keep-runs');

  // A board: Submit on the entries and on the note, handing the board the run and the name.
  await browser.evaluate(() => sessionStorage.setItem('zarvok-test-board', 'on'));
  await browser.reload();
  await toTheMenu();
  await game(0);
  await browser.waitFor(() => !!document.querySelector('#best-note .submit'), null,
                        { what: 'a Submit beside the new best' });
  assert.match((await note()).text, /^New best on EASY: 0, 1st$/);
  entries = await panel();
  assert.equal(entries.length, 2);
  for (const e of entries) assert.deepEqual(e.buttons, ['Watch', 'Save', 'Submit']);
  await browser.click(`#best tr[data-run="${entry.run}"] .submit`);
  await browser.waitFor(() => /Write your name/.test(document.querySelector('#best .said').textContent), null,
                        { what: 'a name asked for' });
  // What is typed into the name is not the game's: the menu stays as it was.
  const menu = pictureChecksum(await readScreen(browser));
  await browser.click('#board-name');
  for (const key of ['KeyA', 'KeyD', 'KeyA', 'KeyQ']) await browser.press(key);
  await browser.evaluate(() => document.getElementById('board-name').blur());
  await pause(500);
  assert.equal(pictureChecksum(await readScreen(browser)), menu, 'the game saw none of the name');
  await browser.click(`#best tr[data-run="${entry.run}"] .submit`);
  await browser.waitFor(() => /Accepted/.test(document.querySelector('#best .said').textContent), null,
                        { what: 'the board\'s answer' });
  const submitted = JSON.parse(await browser.evaluate(() => sessionStorage.getItem('zarvok-test-submitted')));
  assert.equal(submitted.name, 'adaq');
  assert.equal(submitted.bytes, bytes, 'the board was handed the run');
  assert.equal(await browser.evaluate(() => document.querySelector('#best .said a').getAttribute('href')), '/runs/7');
  await shot('4-board');
});
