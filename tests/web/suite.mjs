// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The web suite in one engine, one test after another, each in a fresh browser: the keyboard and
// the mouse (e2e), the page at the common screen sizes (layout), the VGA monitor's look (look),
// touches alone on a phone's screen (touch, where the engine's driver has a touch screen), a game
// pad alone (pad, and one announced before the page listens: pad_early), the app offline
// (offline), the switch of the speaker's sound (sound_choice), the keys and pad buttons chosen in
// the Controls dialog (controls), recordings made in the page and played natively and in the page
// again (recording), the page served by a board, its runs submitted and watched, with the board's
// pages (board), and the best runs kept in the page (best, and two tabs' workers at once on the
// runs: best_storage). Screenshots go to OUT_DIR.
//   node tests/web/suite.mjs ENGINE BUILD_DIR NATIVE_DIR OUT_DIR   (under tests/web/session.sh)
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { engines, limits } from './engines.mjs';

const [engine, buildDir, nativeDir, outDir] = process.argv.slice(2);
if (!engines.includes(engine) || !outDir) {
  console.error('usage: node tests/web/suite.mjs ENGINE BUILD_DIR NATIVE_DIR OUT_DIR');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const tests = [
  ['e2e', [buildDir, outDir]],
  ['layout', [buildDir, outDir]],
  ['look', [buildDir, outDir]],
  ['touch', [buildDir, outDir], limits.touch[engine]],
  ['pad', [buildDir, outDir]],
  ['pad_early', [buildDir, outDir]],
  ['offline', [buildDir, outDir]],
  ['sound_choice', [buildDir, outDir]],
  ['controls', [buildDir, outDir]],
  ['recording', [buildDir, nativeDir, outDir]],
  ['board', [buildDir, nativeDir, outDir]],
  ['best', [buildDir, nativeDir, outDir]],
  ['best_storage', [buildDir, outDir]],
];
const minutes = 4; // the most one test may take on a busy machine

// Runs one test; gives whether it passed, and whether the browser's own page process crashed
// (WebKitGTK's MiniBrowser says so in its output).
function run(name, args) {
  return new Promise((done) => {
    const child = spawn(process.execPath, [join(here, `${name}.mjs`), engine, ...args],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    let crashed = false;
    for (const [from, to] of [[child.stdout, process.stdout], [child.stderr, process.stderr]]) {
      from.on('data', (data) => {
        to.write(data);
        crashed = crashed || /WebProcess CRASHED/.test(data);
      });
    }
    const timer = setTimeout(() => {
      console.error(`web ${name} (${engine}): still running after ${minutes} minutes, stopped`);
      child.kill('SIGTERM');
    }, minutes * 60000);
    child.on('close', (code, signal) => {
      clearTimeout(timer);
      done({ passed: code === 0 && !signal, crashed });
    });
  });
}

const failed = [];
const start = Date.now();
for (const [name, args, possible = true] of tests) {
  if (!possible) {
    console.log(`web ${name} (${engine}): not run (the engine's driver cannot)`);
    continue;
  }
  const began = Date.now();
  let { passed, crashed } = await run(name, args);
  // A crash of the browser's own process (seen once in WebKitGTK 2.50, while a recording played)
  // is the browser's fault, not the page's: the test runs once more, and must pass then.
  if (!passed && crashed) {
    console.log(`web ${name} (${engine}): the browser's page process crashed; once more`);
    ({ passed } = await run(name, args));
  }
  console.log(`  (${((Date.now() - began) / 1000).toFixed(0)} s)`);
  if (!passed) failed.push(name);
}
const took = `${((Date.now() - start) / 1000).toFixed(0)} s`;
if (failed.length) {
  console.error(`web suite (${engine}): ${failed.join(', ')} failed (${took})`);
  process.exit(1);
}
console.log(`web suite (${engine}): passed (${took})`);
