// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The game's page served by a board (zarvok-board with the web build as its site): a game played
// there and submitted through window.zarvokBoard lands on the board (its games those of
// `zarvok --results`), the name's secret kept by the page and sent with the name's next upload;
// the board's pages in the browser (a board, the player, the run, under their policy and with
// their stylesheet); Watch on the run's page plays the run in the game's page to the last
// picture `zarvok --play FILE --headless` names. On a plain static host the same page has no
// board. The page carries the tests' watch (hook.js) as in the other tests; the board's own
// pages run no script, so there each engine's own log is what says a policy refused something.
//   node tests/web/board.mjs ENGINE BUILD_DIR NATIVE_DIR [OUT_DIR]
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';
import { launch, limits } from './engines.mjs';
import { play, readScreen, testArguments, waitForScreen } from './browser.mjs';
import { isGame, isMenu, isTitle, menuScoreLine } from './screens.mjs';

const {
  engine, rest: [buildDir = 'build-web', nativeDir = 'build', outDir = join(buildDir, 'e2e-shots')],
} = testArguments();
mkdirSync(outDir, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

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

// The board's site: the web build's page files, the page with the tests' watch as its first
// script, as browser.mjs serves it to the other tests.
const work = mkdtempSync(join(tmpdir(), 'zarvok-board-web-'));
const site = join(work, 'site');
mkdirSync(site);
for (const name of readdirSync(buildDir))
  if (/\.(html|js|css|wasm|png|webmanifest|tar\.gz)$/.test(name))
    copyFileSync(join(buildDir, name), join(site, name));
copyFileSync(join(here, 'hook.js'), join(site, 'zarvok-test-hook.js'));
const index = readFileSync(join(site, 'index.html'), 'utf8');
writeFileSync(join(site, 'index.html'),
              index.replace('<script', '<script src="zarvok-test-hook.js"></script>\n<script'));

// The board, on a free port of 127.0.0.1, with a database of its own; stopped at the end.
const board = spawn(resolve(nativeDir, 'zarvok-board'),
                    ['serve', '--port', '0', '--data', join(work, 'data'), '--static', site,
                     '--workers', '2', '--access-log', 'off'],
                    { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((done, fail) => {
  let said = '';
  const timer = setTimeout(() => fail(new Error(`the board did not start: ${said}`)), 30000);
  board.stdout.on('data', (data) => {
    said += data;
    const found = said.match(/127\.0\.0\.1:(\d+)/);
    if (found) {
      clearTimeout(timer);
      done(Number(found[1]));
    }
  });
  board.on('exit', (code) => fail(new Error(`the board ended (${code}): ${said}`)));
});
const origin = `http://127.0.0.1:${port}`;
const api = async (path) => (await fetch(origin + path)).json();

// What the native program says of a recording: its games, and the last picture of its playback.
function native(path) {
  const results = spawnSync(resolve(nativeDir, 'zarvok'), ['--results', path, '--json'],
                            { cwd: resolve(nativeDir), encoding: 'utf8' });
  assert.equal(results.status, 0, `zarvok --results ${path}: ${results.stderr}`);
  const played = spawnSync(resolve(nativeDir, 'zarvok'), ['--play', path, '--headless'],
                           { cwd: resolve(nativeDir), encoding: 'utf8' });
  assert.equal(played.status, 0, `zarvok --play ${path} --headless: ${played.stderr}`);
  return { games: JSON.parse(results.stdout).games,
           frame: played.stdout.match(/^frame ([0-9a-f]{8})$/m)[1] };
}

const browser = await launch(engine);
browser.url = `${origin}/`;
const shot = (name) => browser.screenshot(join(outDir, `${engine}-board-${name}.png`));
// A browser logs each answer of a 4xx status as a failed load: those this test asks for on
// purpose are no problem.
const expected = [];
const unexpected = async () =>
  (await browser.problems()).filter((p) => !expected.some((e) => p.includes(e)));

// The page's own copy of the run so far, submitted under `name`.
const submitCopy = (name) => browser.evaluate(async (n) => {
  const at = _zarvok_recording_copy();
  return window.zarvokBoard.submit(HEAPU8.slice(at, at + _zarvok_recording_size()), n);
}, name);

try {
  await play('board', browser, shot, async () => {
    // A game in the page the board serves, ended with Ctrl+End, and the menu with its score.
    await browser.goto(browser.url);
    await waitForScreen(browser, 'the title', isTitle);
    assert.equal(await browser.evaluate(() => window.zarvokBoard.available()), true,
                 'the page knows it is on a board');
    await browser.click('#overlay');
    await browser.press('Space');
    await waitForScreen(browser, 'the menu', isMenu);
    for (const key of ['ArrowDown', 'ArrowDown', 'Enter', 'KeyP']) // AVERAGE
      await browser.press(key);
    await waitForScreen(browser, 'a game', isGame);
    await browser.keyDown('ShiftRight');
    await pause(400);
    await browser.keyUp('ShiftRight');
    await pause(10000); // segments land
    await browser.keyDown('ControlLeft');
    await browser.press('End');
    await browser.keyUp('ControlLeft');
    await waitForScreen(browser, 'the menu with the score',
                        (s) => isMenu(s) && s.lit(...menuScoreLine) > 0);
    await browser.evaluate(() => document.exitPointerLock());

    // Submitted: on the board, with the games the native program's replay gives it.
    const first = await submitCopy('Ada');
    assert.equal(first.ok, true, first.message);
    assert.match(first.url, /^\/runs\/\d+$/);
    const id = first.url.split('/')[2];
    const kept = await browser.evaluate(() => JSON.parse(localStorage.getItem('zarvok-board-secrets')));
    assert.match(kept.ada, /^[0-9a-f]{32}$/, 'the page keeps the secret under the name');
    const recording = join(work, 'run.zrec');
    writeFileSync(recording, Buffer.from(await (await fetch(`${origin}/api/runs/${id}/recording`)).arrayBuffer()));
    const proof = native(recording);
    const run = await api(`/api/runs/${id}`);
    assert.equal(run.player, 'Ada');
    assert.deepEqual(run.games.map((g) => [g.difficulty, g.score, g.level_reached, g.ending]),
                     proof.games.map((g) => [g.difficulty, g.score, g.level_reached, g.ending]));
    assert.equal(run.games.length, 1);
    assert.ok(run.games[0].score > 0, 'a game that scored');
    const entry = (await api('/api/boards/average/all')).entries.find((e) => e.run === Number(id));
    assert.ok(entry, 'the game is on the AVERAGE board');
    console.log(`submitted: run ${id}, score ${entry.score}, the last picture ${proof.frame}`);

    // Later copies of the same run: under Ada with the kept secret; the same copy again; and
    // from a browser that does not have the secret.
    expected.push('status of 409 (Conflict)', 'status of 403 (Forbidden)');
    await pause(300);
    const second = await submitCopy('ada');
    assert.equal(second.ok, true, second.message);
    const again = await browser.evaluate(async (id) => {
      const bytes = new Uint8Array(await (await fetch(`/api/runs/${id}/recording`)).arrayBuffer());
      return window.zarvokBoard.submit(bytes, 'Ada');
    }, id);
    assert.deepEqual([again.ok, /on the board already/.test(again.message)], [false, true], again.message);
    await browser.evaluate(() => localStorage.removeItem('zarvok-board-secrets'));
    const stranger = await submitCopy('Ada');
    assert.deepEqual([stranger.ok, /needs its secret/.test(stranger.message)], [false, true],
                     stranger.message);
    assert.deepEqual(await unexpected(), [], 'no problems in the game\'s page');

    // The board's pages: the AVERAGE board, Ada's runs, the run; each styled by its stylesheet
    // (which a page followed by a link may have a moment after its heading).
    const styled = (what) => browser.waitFor(
      () => getComputedStyle(document.querySelector('header')).display === 'flex' &&
            getComputedStyle(document.documentElement).backgroundColor === 'rgb(0, 0, 0)',
      null, { what });
    await browser.goto(`${origin}/boards/average/all`);
    await styled('the board page with its stylesheet');
    const row = await browser.evaluate((id) => {
      const link = document.querySelector(`a[href="/runs/${id}"]`);
      return link && [...link.closest('tr').cells].map((c) => c.textContent);
    }, id);
    assert.deepEqual(row.slice(0, 4), ['1', 'Ada', String(entry.score), String(entry.level_reached)]);
    await shot('1-board');
    // On a phone upright the board fits the screen's width, the who and how much still shown.
    if (limits.narrow[engine]) {
      await browser.setSize(390, 844, { touch: true });
      await browser.reload();
      const fits = await browser.evaluate(() => ({
        wide: document.documentElement.scrollWidth <= innerWidth,
        shown: [...document.querySelector('table.board tbody tr').cells]
          .filter((c) => c.getClientRects().length).map((c) => c.textContent),
      }));
      assert.deepEqual(fits, { wide: true, shown: row.filter((_, i) => ![4, 5, 6].includes(i)) });
      await shot('1-board-phone');
      await browser.setSize(1280, 720);
    }
    await browser.click('a[href="/players/Ada"]');
    await browser.waitFor(() => document.querySelector('h1')?.textContent === 'Ada', null,
                          { what: 'Ada\'s page' });
    await styled('the player\'s page with its stylesheet');
    assert.equal(await browser.evaluate(() => document.querySelectorAll('table.runs tbody tr').length), 2);
    await browser.click(`a[href="/runs/${id}"]`);
    await browser.waitFor((id) => document.querySelector('h1')?.textContent === `Run ${id}`, id,
                          { what: 'the run\'s page' });
    await styled('the run\'s page with its stylesheet');
    await shot('2-run');

    // Watch: the game's page plays the run to its last picture.
    await browser.click(`a.button[href="/?run=${id}"]`);
    await browser.waitFor(() => /Watching run/.test(document.getElementById('recordings')?.textContent),
                          null, { what: 'the game\'s page watching the run' });
    assert.equal(await browser.evaluate(() => location.pathname + location.search), `/?run=${id}`);
    await waitForScreen(browser, 'the title, played back', isTitle);
    await waitForScreen(browser, 'the run\'s last picture', (s) => pictureChecksum(s) === proof.frame,
                        60000);
    await shot('3-watched');
    assert.deepEqual(await unexpected(), [], 'no problems in the pages');

    // A run the board does not have: the page says so and plays nothing.
    expected.push('/api/runs/999999/recording', 'status of 404 (Not Found)');
    await browser.goto(`${origin}/?run=999999`);
    await browser.waitFor(() => !document.getElementById('ended').hidden, null,
                          { what: 'the page saying it cannot play' });
    assert.equal(await browser.text('#ended'), 'Zarvok could not start: the board has no run 999999.');

    // The same page on a plain static host: no board, and the page plays as ever.
    const plain = await serve(site);
    try {
      expected.push('/api/boards');
      await browser.goto(`http://127.0.0.1:${plain.address().port}/`);
      await waitForScreen(browser, 'the title on a plain host', isTitle);
      assert.equal(await browser.evaluate(() => window.zarvokBoard.available()), false);
    } finally {
      plain.closeAllConnections();
      plain.close();
    }
    const left = await unexpected();
    browser.logged.length = 0;
    await browser.evaluate(() => sessionStorage.removeItem('zarvok-test-problems'));
    assert.deepEqual(left, [], 'no problems but the two pages asked for on purpose');
  });
} finally {
  board.kill('SIGTERM');
  await new Promise((done) => board.once('exit', done));
  rmSync(work, { recursive: true, force: true });
}
