// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// What the page's best runs cost, engine after engine: the runs worker's first answer (its
// files fetched, compiled and started, then a short run replayed), a replay in the worker of runs
// of a few lengths (the median of three) beside the native program's `--results` on the same
// files, and a look over as many runs as the table and the latest runs may keep, with no results
// cached (every run replayed) and then with them all cached. The runs are made by the board's run
// maker (bench_board_load), served beside the page.
//   node bench/browser_runs.mjs BUILD_WEB NATIVE_DIR RUNS_DIR [--smoke]   (bench/browser_runs.sh)
// RUNS_DIR holds short/, long/, hour/ and kept/, each of run0.zrec, run1.zrec...
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join, resolve } from 'node:path';

import { serve } from '../web/serve.mjs';
import { engines, launch } from '../tests/web/engines.mjs';
import { waitForScreen } from '../tests/web/browser.mjs';
import { isTitle } from '../tests/web/screens.mjs';

const args = process.argv.slice(2);
const smoke = args.includes('--smoke');
const [buildDir, nativeDir, runsDir] = args.filter((a) => !a.startsWith('--'));
const times = smoke ? 1 : 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const groups = Object.fromEntries(['short', 'long', 'hour', 'kept'].map((group) => {
  const dir = join(runsDir, group);
  return [group, readdirSync(dir).sort().map((name) => join(dir, name))];
}));
const extra = {};
for (const [group, files] of Object.entries(groups))
  files.forEach((file, i) => { extra[`/bench-${group}-${i}.zrec`] = readFileSync(file); });
const kb = (file) => `${(readFileSync(file).length / 1024).toFixed(0)} KB`;

// The native program's --results, its start included, where its data files are.
function nativeMs(file) {
  const ms = [];
  for (let i = 0; i < times; ++i) {
    const start = process.hrtime.bigint();
    const run = spawnSync(resolve(nativeDir, 'zarvok'), ['--results', file], { cwd: resolve(nativeDir) });
    if (run.status !== 0) throw new Error(`zarvok --results ${file}: ${run.stderr}`);
    ms.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return median(ms);
}

// In the page: a worker of its own, asked as the page asks it (web/best.js).
async function inPage(driver) {
  return driver.evaluate(async ([counts, times]) => {
    const fetched = async (name) => new Uint8Array(await (await fetch(name)).arrayBuffer());
    const start = performance.now();
    const w = new Worker('zarvok-runs.js');
    const waiting = new Map();
    let last = 0;
    w.onmessage = (e) => {
      const asked = waiting.get(e.data.id);
      waiting.delete(e.data.id);
      if (e.data.error === undefined) asked.done(e.data.value);
      else asked.fail(new Error(e.data.error));
    };
    const ask = (what, fields) => new Promise((done, fail) => {
      waiting.set(++last, { done, fail });
      w.postMessage(Object.assign({ id: last, ask: what }, fields));
    });
    const timed = async (f) => {
      const t = performance.now();
      await f();
      return performance.now() - t;
    };
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const short = await fetched('bench-short-0.zrec');
    await ask('results', { bytes: short });
    const out = { first: performance.now() - start, replay: {} };
    for (const group of ['short', 'long', 'hour']) {
      const bytes = await fetched(`bench-${group}-0.zrec`);
      const ms = [];
      for (let i = 0; i < times; ++i) ms.push(await timed(() => ask('results', { bytes })));
      out.replay[group] = median(ms);
    }
    const began = Date.UTC(2020, 0, 1);
    for (let i = 0; i < counts.kept; ++i)
      await ask('keep', { name: null, began: began + i * 1000, bytes: await fetched(`bench-kept-${i}.zrec`) });
    out.cold = await timed(() => ask('look'));
    out.warm = await timed(() => ask('look'));
    w.terminate();
    return out;
  }, [{ kept: groups.kept.length }, times]);
}

const native = Object.fromEntries(['short', 'long', 'hour'].map((g) => [g, nativeMs(groups[g][0])]));
console.log(`${cpus().length} x ${cpus()[0].model}, load ${loadavg()[0].toFixed(2)}`);
console.log(`runs: short ${kb(groups.short[0])}, long ${kb(groups.long[0])}, hour ${kb(groups.hour[0])}; ` +
            `kept: ${groups.kept.length} runs of ${kb(groups.kept[0])}`);
console.log(`worker's files: zarvok-runs.js ${kb(join(buildDir, 'zarvok-runs.js'))}, ` +
            `zarvok-runs.wasm ${kb(join(buildDir, 'zarvok-runs.wasm'))}`);
const ms = (v) => `${v.toFixed(0)} ms`;
const rows = [['native --results', '', ms(native.short), ms(native.long), ms(native.hour), '', '']];
for (const engine of engines) {
  const server = await serve(buildDir, 0, { extra });
  const driver = await launch(engine, { width: 1280, height: 800 });
  try {
    await driver.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForScreen(driver, 'the title', isTitle);
    const r = await inPage(driver);
    rows.push([engine, ms(r.first), ms(r.replay.short), ms(r.replay.long), ms(r.replay.hour),
               ms(r.cold), ms(r.warm)]);
  } finally {
    await driver.close();
    server.close();
  }
}
if (smoke) {
  console.log('browser runs (smoke): every engine answered; no figures');
} else {
  console.log('| engine | first answer | replay, short | replay, long | replay, hour | look, none cached | look, all cached |');
  console.log('|---|---|---|---|---|---|---|');
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
}
