// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The runs the page keeps, with two runs workers on the same storage at once, as two tabs have
// them: 32 runs kept by the two together, two at a time in each of 16 seconds, while both look
// over the runs again and again and remove what the table does not keep. Each run gets a name of
// its own and none that the table's rules keep is lost; once all are in, the runs left are just
// those the rules keep (the ten best of a difficulty, and the latest twenty), and after a reload
// the panel shows their table. The runs are made of a game played in the page first, each with
// its game begun later than the one before: the same score and level, but a game of its own (a
// copy of a run holds the same game, which only the earliest run holds).
//   node tests/web/best_storage.mjs ENGINE BUILD_DIR [OUT_DIR]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { openBrowser, play, testArguments, waitForScreen } from './browser.mjs';
import { isGame, isMenu, isTitle, menuScoreLine } from './screens.mjs';

const { engine, rest: [buildDir = 'build-web', outDir = join(buildDir, 'e2e-shots')] } = testArguments();
mkdirSync(outDir, { recursive: true });

const browser = await openBrowser(engine, buildDir);
const shot = (name) => browser.screenshot(join(outDir, `${engine}-best-storage-${name}.png`));

// The runs' names and the panel's EASY entries, by their runs.
const stored = () => browser.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open('zarvok-runs');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const keys = open.result.transaction('runs').objectStore('runs').getAllKeys();
    keys.onsuccess = () => {
      open.result.close();
      done(keys.result);
    };
  };
}));

async function panelRuns() {
  await browser.evaluate(() => document.exitPointerLock());
  await browser.waitFor(() => document.pointerLockElement === null, null, { what: 'the mouse given back' });
  await browser.click('#best-runs');
  await browser.waitFor(() => document.querySelectorAll('#best .difficulty').length === 4, null,
                        { what: 'the panel with its tables' });
  return browser.evaluate(() => [...document.querySelectorAll('#best .difficulty')]
    .map((part) => [...part.querySelectorAll('tbody tr')].map((row) => row.dataset.run)));
}

// 2020-01-01 00:00:SS UTC, the Nth run of that second.
const synthetic = (second, n) => `run-20200101-0000${String(second).padStart(2, '0')}-${n}.zrec`;

await play('best storage', browser, shot, async () => {
  await browser.goto(browser.url);
  await waitForScreen(browser, 'the title', isTitle);
  await browser.click('#overlay');
  await browser.press('Space');
  await waitForScreen(browser, 'the menu', isMenu);
  await browser.press('KeyP');
  await waitForScreen(browser, 'a game', isGame);
  await browser.keyDown('ControlLeft');
  await browser.press('End');
  await browser.keyUp('ControlLeft');
  await waitForScreen(browser, 'the menu after the game', (s) => isMenu(s) && s.lit(...menuScoreLine) > 0);
  await browser.waitFor(() => !document.getElementById('best-note').hidden, null, { what: 'the run kept' });
  const [played] = await stored();
  assert.match(played, /^run-\d{8}-\d{6}-0\.zrec$/);

  const raced = await browser.evaluate(async ([name, began]) => {
    const worker = () => {
      const w = new Worker('zarvok-runs.js');
      const waiting = new Map();
      let last = 0;
      w.onmessage = (e) => {
        const asked = waiting.get(e.data.id);
        waiting.delete(e.data.id);
        if (e.data.error === undefined) asked.done(e.data.value);
        else asked.fail(new Error(e.data.error));
      };
      return {
        ask: (ask, fields) => new Promise((done, fail) => {
          waiting.set(++last, { done, fail });
          w.postMessage(Object.assign({ id: last, ask }, fields));
        }),
        end: () => w.terminate(),
      };
    };
    // The run with everything in it `us` microseconds later: its first record's time (a varint
    // in the first chunk, after the header) made longer, the chunk's length and checksum again.
    const later = (bytes, us) => {
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
      const chunk = 12 + view.getUint16(10, true);
      const varint = (at) => {
        let value = 0, scale = 1;
        for (;;) {
          const b = bytes[at++];
          value += (b & 0x7f) * scale;
          scale *= 128;
          if (!(b & 0x80)) return [value, at];
        }
      };
      const encoded = (value) => {
        const out = [];
        for (; value >= 0x80; value = Math.floor(value / 128)) out.push((value & 0x7f) | 0x80);
        return [...out, value];
      };
      const length = view.getUint32(chunk, true);
      const [, calls] = varint(chunk + 5);
      const [time, rest] = varint(calls);
      const records = [...bytes.subarray(chunk + 4, calls), ...encoded(time + us),
                       ...bytes.subarray(rest, chunk + 4 + length)];
      const body = new Uint8Array(4 + records.length);
      new DataView(body.buffer).setUint32(0, records.length, true);
      body.set(records, 4);
      let crc = ~0;
      for (const b of body) {
        crc ^= b;
        for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
      }
      const sum = new Uint8Array(4);
      new DataView(sum.buffer).setUint32(0, ~crc >>> 0, true);
      return new Uint8Array([...bytes.subarray(0, chunk), ...body, ...sum,
                             ...bytes.subarray(chunk + 8 + length)]);
    };
    const tabs = [worker(), worker()];
    const bytes = await tabs[0].ask('bytes', { name });
    // Each run's game begins later than the game played (at `start` ms): a second later for each
    // second of its run's name, a tenth more in the second tab, always a fifth of a second past
    // a whole second, so that the games' dates keep their runs' order.
    const start = (await tabs[0].ask('look')).best[0].entries[0].game.start_ms;
    const shift = (second, t) => (1200 - (start % 1000) + 1000 * second + 100 * t) * 1000;
    const keeps = [], looks = [];
    for (let second = 0; second < 16; ++second) {
      tabs.forEach((tab, t) => keeps.push(tab.ask('keep', {
        name: null, began: began + second * 1000, bytes: later(bytes, shift(second, t)),
      })));
      if (second % 3 === 0 || second === 15) for (const tab of tabs) looks.push(tab.ask('look'));
    }
    const names = await Promise.all(keeps);
    await Promise.all(looks);
    await Promise.all(tabs.map((tab) => tab.ask('look')));
    for (const tab of tabs) tab.end();
    return names;
  }, [played, Date.UTC(2020, 0, 1)]);

  const all = [];
  for (let second = 0; second < 16; ++second) all.push(synthetic(second, 0), synthetic(second, 1));
  assert.deepEqual([...raced].sort(), all, 'each run kept under a name of its own');
  // The table: the ten earliest of these games of one score; the latest twenty: the game played, and the
  // nineteen latest of these. Between them, the runs of 00:05 and the first of 00:06.
  const kept = [played, ...all.filter((n) => ![synthetic(5, 0), synthetic(5, 1), synthetic(6, 0)].includes(n))];
  assert.deepEqual((await stored()).sort(), kept.sort(), 'the runs left are those the table and the latest keep');

  await browser.reload();
  await waitForScreen(browser, 'the title again', isTitle);
  const tables = await panelRuns();
  assert.deepEqual(tables, [all.slice(0, 10), [], [], []], 'the panel shows their table');
  await shot('panel');
});
