// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The browser version's cost, engine after engine in one run: the CPU of all of a browser's
// processes while the page shows a game at level 1 with no input, beside the same browser showing
// the bare reference page (bench/reference.html, its canvas as large as the game's picture) and
// the least page that shows and sounds as that game does (bench/least.html), after a warm-up; the same game with its sound switched off in its menu; the native window's in
// the same state; and the page load to the title picture. Each page in a fresh browser with a
// window of its own, as a player's, on the desktop of tests/web/session.sh.
//   node bench/browsers.mjs BUILD_WEB NATIVE_DIR [--smoke] [--no-pads] [--parts | --sounds | --look]
//   (bench/browsers.sh)
// --smoke: a few seconds of each, to see that all of it runs; it prints no figures.
// --no-pads: the page as if the browser had no Gamepad API (what listening for pads costs).
// --parts: where a game's cost goes: the game with the sound on, as it is and with one part of
// the page taken away at a time, with the busiest threads of the browser's processes (and, in
// Chromium, how often it draws its own window again).
// --sounds: the game with the sound on in the square wave and through the small speaker of a PC
// case (the page's switch, as its storage keeps it), one after the other, twice.
// --look: what the VGA monitor's look costs: a game with the sound off in the sharp look and in
// the VGA look, turn about, twice each.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../web/serve.mjs';
import { engines, launch } from '../tests/web/engines.mjs';
import { readScreen, waitForScreen } from '../tests/web/browser.mjs';
import { cursorAt, isGame, isMenu, isTitle } from '../tests/web/screens.mjs';

const args = process.argv.slice(2);
const smoke = args.includes('--smoke'), noPads = args.includes('--no-pads');
const parts = args.includes('--parts'), sounds = args.includes('--sounds');
const look = args.includes('--look');
const [buildDir = 'build-web', nativeDir = 'build'] = args.filter((a) => !a.startsWith('--'));
const here = dirname(fileURLToPath(import.meta.url));
const warmUp = smoke ? 2 : 25, measured = smoke ? 2 : 20, loads = smoke ? 1 : 5;
const gameWarmUp = smoke ? 1 : 8; // of the warm-up, seconds in the game before it is measured
const width = 1280, height = 800; // the browsers' windows
const soundItem = [116, 115, 230, 121]; // the menu's SOUND ON / SOUND OFF
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// Processes of this machine: pid -> { ppid, name, ticks (user + system) }.
function processes() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const type = readFileSync(`/proc/${entry}/cmdline`, 'utf8').match(/--type=([\w-]+)/);
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) +
                   (type ? ` ${type[1]}` : ''); // Chromium's processes say what they are
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(Number(entry), { ppid: Number(fields[1]), name,
                                 ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // it ended while it was read
    }
  }
  return table;
}

// The threads of `pids`: 'pid/tid' -> { name (the process's kind: its thread's), ticks }.
function threads(pids) {
  const table = new Map();
  for (const pid of pids) {
    try {
      const kind = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([\w-]+)/);
      const process = readFileSync(`/proc/${pid}/comm`, 'utf8').trim() + (kind ? ` ${kind[1]}` : '');
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        table.set(`${pid}/${tid}`, {
          name: `${process}: ${stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'))}`,
          ticks: Number(fields[11]) + Number(fields[12]),
        });
      }
    } catch {
      // it ended while it was read
    }
  }
  return table;
}

// `root` and every process below it.
function tree(table, root) {
  const inTree = (pid) => {
    for (let p = pid; p > 1 && table.has(p); p = table.get(p).ppid) if (p === root) return true;
    return false;
  };
  return [...table.keys()].filter(inTree);
}

// The share of a core that the processes below each root used over `seconds`, by process name;
// for the first root, by thread name too.
async function cpu(roots, seconds) {
  const before = processes();
  const threadsBefore = threads(tree(before, roots[0]));
  const start = process.hrtime.bigint();
  await pause(seconds * 1000);
  const after = processes();
  const threadsAfter = threads([...threadsBefore.keys()].map((key) => Number(key.split('/')[0])));
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  const byThread = {};
  for (const [key, { name, ticks }] of threadsAfter) {
    if (!threadsBefore.has(key)) continue;
    const share = (ticks - threadsBefore.get(key).ticks) / ticksPerSecond / elapsed;
    byThread[name] = (byThread[name] || 0) + share;
  }
  return roots.map((root, i) => {
    const names = {};
    let all = 0;
    for (const pid of tree(after, root)) {
      if (!before.has(pid)) continue;
      const share = (after.get(pid).ticks - before.get(pid).ticks) / ticksPerSecond / elapsed;
      names[after.get(pid).name] = (names[after.get(pid).name] || 0) + share;
      all += share;
    }
    return { all, names, threads: i === 0 ? byThread : {} };
  });
}

const desktop = [Number(process.env.ZARVOK_X_PID), Number(process.env.ZARVOK_SOUND_PID)];
const percent = (share) => `${(100 * share).toFixed(1)}%`;
const detail = (names, most = Infinity) => Object.entries(names).filter(([, s]) => s >= 0.0005)
  .sort((a, b) => b[1] - a[1]).slice(0, most).map(([n, s]) => `${n} ${percent(s)}`).join(', ');

// A page's CPU once the browser has settled, `warmUp` seconds after it started, and at least
// `after` seconds after the state to measure began: the browser's processes, and the X and sound
// servers.
async function settledCost(driver, what, after = 0) {
  await pause(Math.max(after * 1000, driver.started + warmUp * 1000 - Date.now()));
  const [browser, x, sound] = await cpu([driver.pid, ...desktop], measured);
  console.log(`    ${what}: ${percent(browser.all)} (${detail(browser.names)}); ` +
              `X server ${percent(x.all)}, sound server ${percent(sound.all)}`);
  if (parts) console.log(`      busiest threads: ${detail(browser.threads, 10)}`);
  if (parts && driver.engine === 'chromium') await windowRedraws(driver);
  return browser.all;
}

// Chromium draws its own window (tab strip, toolbar) with the views toolkit: a trace of it for a
// while after the measure counts how often the whole window is drawn again, and how often the
// tab's sound indicator is. A trace costs much CPU of its own, so it never overlaps the measure.
async function windowRedraws(driver, seconds = smoke ? 2 : 10) {
  await driver.page.tracing.start({ categories: ['views'] });
  await pause(seconds * 1000);
  const { traceEvents } = JSON.parse(Buffer.from(await driver.page.tracing.stop()).toString());
  const painted = (view) => traceEvents.filter((e) => e.name === 'View::Paint' &&
                                                      e.args?.class === view).length / seconds;
  console.log(`      Chromium's window drawn ${painted('BrowserView').toFixed(1)} times a second, ` +
              `the tab's sound indicator ${painted('AlertIndicatorButton').toFixed(1)}`);
}

const canvasBox = (driver) => driver.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { width: Math.round(r.width), height: Math.round(r.height) };
});

// The sounds of a game at level 1 in the seconds of it that are measured (and two more), as
// the headless machine plays it (bench/level_sounds.cpp), for the least page.
const levelSounds = execFileSync(resolve(nativeDir, 'bench_level_sounds'),
                                 [String(gameWarmUp), String(gameWarmUp + measured + 2)],
                                 { cwd: resolve(nativeDir), encoding: 'utf8' });

// The reference page, or the least page that sounds as a game does (clicked, as the game's
// page is, so that the browser lets it sound), its canvas shown at `box` (the game's picture).
async function yardstick(engine, box, page) {
  const server = await serve(here, 0, {
    extra: { '/level-sounds.js': `window.levelSounds = ${levelSounds};\n` },
  });
  const driver = await launch(engine, { width, height, headless: false, emulate: false });
  driver.started = Date.now();
  try {
    await driver.goto(`http://127.0.0.1:${server.address().port}/${page}.html` +
                      `?width=${box.width}&height=${box.height}`);
    const shown = await canvasBox(driver);
    if (page === 'least') await driver.click('#canvas');
    const cost = await settledCost(driver, `the ${page === 'least' ? 'least' : 'reference'} ` +
                                           `page (${shown.width}x${shown.height})`);
    const wakes = await driver.evaluate(() => window.referenceWakes());
    if (!(wakes > 0)) throw new Error(`the ${page} page did not run`);
    if (page === 'least') {
      const least = await driver.evaluate(() => window.leastPage());
      console.log(`      ${least.sounded} sounds, the context ${least.rests ? 'resting' : 'running'} ` +
                  `between them (wakes of ${least.seen.map((ms) => ms.toFixed(0)).join(', ')} ms), ` +
                  `pads read ${least.padsRead} times`);
      // (a smoke run's few seconds may come before the level's first sound)
      if (!smoke && !(least.sounded > 0)) throw new Error('the least page made no sound');
    }
    return cost;
  } finally {
    await driver.close();
    server.close();
  }
}

// Parts of the page taken away by a script served before the page's.
const noPadsScript = 'delete Navigator.prototype.getGamepads;';
const takenAway = {
  'as it is': '',
  'no pads': noPadsScript,
  // The context runs and rests as before, but what it plays reaches the speakers at a gain of 0:
  // the tab is never audible.
  'sound silent': 'window.AudioWorkletNode = class extends AudioWorkletNode {\n' +
                  '  connect(to) {\n' +
                  '    const gain = this.context.createGain();\n' +
                  '    gain.gain.value = 0;\n' +
                  '    super.connect(gain);\n' +
                  '    return gain.connect(to);\n' +
                  '  }\n' +
                  '};',
  'no sound': 'window.AudioWorkletNode = undefined;', // the page then plays silent
};
// The page's sound switch on, as the player's earlier visit left it.
const speakerScript = "localStorage.setItem('zarvok-sound', 'speaker');";

// The page as served, with `script` before its own.
function servePage(script) {
  if (!script) return serve(buildDir, 0);
  return serve(buildDir, 0, {
    extra: { '/zarvok-bench-parts.js': `${script}\n` },
    inject: ['zarvok-bench-parts.js'],
  });
}

// A game at level 1 (EASY, the menu's default), after the player's click: mouse held, and sound
// on, or switched off in the menu (SOUND ON, the fifth item); `vga`: switched to the VGA look once
// it has begun. Gives the cost and the picture's size. `script` comes before the page's own.
async function game(engine, sound, script = noPads ? noPadsScript : '', what = '', vga = false) {
  const server = await servePage(script);
  const driver = await launch(engine, { width, height, headless: false, emulate: false });
  driver.started = Date.now();
  try {
    await driver.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForScreen(driver, 'the title', isTitle, 30000);
    await driver.click('#overlay');
    await driver.press('Space');
    await waitForScreen(driver, 'the menu', isMenu, 30000);
    if (!sound) {
      for (let i = 0; i < 4; ++i) await driver.press('ArrowDown');
      await waitForScreen(driver, 'the cursor on SOUND', (s) => s.lit(...cursorAt(115)) > 0);
      const on = await readScreen(driver);
      await driver.press('Enter');
      await waitForScreen(driver, 'SOUND OFF', (s) => s.changed(on, ...soundItem) > 0);
    }
    // The game starts late in the warm-up (a level left alone does not last long), and is
    // measured once its opening flashes are over.
    await pause(driver.started + (warmUp - gameWarmUp) * 1000 - Date.now());
    await driver.press('KeyP');
    await waitForScreen(driver, 'a game', isGame, 30000);
    // (as the player's click on the button: the tests read the game's colours off the canvas,
    // which only the sharp look shows as they are)
    if (vga) await driver.evaluate(() => document.getElementById('look').click());
    const box = await canvasBox(driver);
    const cost = await settledCost(driver, `a game at level 1, sound ${sound ? 'on' : 'off'} ` +
                                           `(${box.width}x${box.height})${what}`, gameWarmUp);
    // (the level may have ended meanwhile, and the next one's flashes be on: the menu is not)
    if (isMenu(await readScreen(driver))) throw new Error('the game ended while it was measured');
    const heard = await driver.evaluate(() => ZarvokSound.context && {
      rests: ZarvokSound.rests, wakes: ZarvokSound.wakes, state: ZarvokSound.context.state,
    });
    if (heard) {
      console.log(`      the context ${heard.rests ? 'resting between sounds' : 'running on'} ` +
                  `(the last wakes: ${heard.wakes.map((ms) => ms.toFixed(0)).join(', ')} ms)`);
    }
    return { cost, box };
  } finally {
    await driver.close();
    server.close();
  }
}

// The page's load, navigation to the title picture on the canvas, `loads` times: the first
// visit and then visits the service worker serves. A script served before the page's watches
// every frame for the title (most of the picture lit).
function watchForTitle() {
  const check = () => {
    const canvas = document.getElementById('canvas');
    if (canvas && !canvas.hidden) {
      const small = document.createElement('canvas');
      small.width = 320;
      small.height = 200;
      const context = small.getContext('2d');
      context.drawImage(canvas, 0, 0, 320, 200);
      const rgba = context.getImageData(0, 0, 320, 200).data;
      let lit = 0;
      for (let i = 0; i < rgba.length; i += 4) if (rgba[i] | rgba[i + 1] | rgba[i + 2]) ++lit;
      if (lit > 15000) {
        window.zarvokTitleShown = performance.now();
        return;
      }
    }
    requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
}

async function pageLoad(engine) {
  const server = await serve(buildDir, 0, {
    extra: { '/zarvok-bench-load.js': `(${watchForTitle})();\n` },
    inject: ['zarvok-bench-load.js'],
  });
  const driver = await launch(engine, { width, height, headless: false, emulate: false });
  driver.started = Date.now();
  try {
    const url = `http://127.0.0.1:${server.address().port}/`;
    const times = [];
    for (let i = 0; i < loads; ++i) {
      await (i ? driver.reload() : driver.goto(url));
      times.push(await driver.waitFor(() => window.zarvokTitleShown, null,
                                      { timeout: 30000, what: 'the title' }));
      // The first visit's worker keeps the files before the next visit is served by it.
      if (i === 0) await driver.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    }
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`    page load to the title: ${times.map((t) => t.toFixed(0)).join(', ')} ms`);
    return sorted[loads >> 1];
  } finally {
    await driver.close();
    server.close();
  }
}

// The native program's window (bench/lib.sh does the same for the native benchmarks): a game at
// level 1 with no input, its sound through the same sound server.
async function native() {
  const home = mkdtempSync(join(tmpdir(), 'zarvok-bench-home-'));
  const game = spawn(resolve(nativeDir, 'zarvok'), [], {
    cwd: resolve(nativeDir), stdio: 'ignore',
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config') },
  });
  try {
    // (a search may fail while other windows go: it is asked again)
    for (let i = 0; ; ++i) {
      try {
        execFileSync('xdotool', ['search', '--name', '^Zarvok$'], { stdio: 'ignore' });
        break;
      } catch (error) {
        if (i > 200) throw new Error('no window of the native program in 20 s');
        await pause(100);
      }
    }
    const started = Date.now();
    await pause(1000);
    execFileSync('xdotool', ['key', 'space']);
    await pause(started + (warmUp - gameWarmUp) * 1000 - Date.now());
    execFileSync('xdotool', ['key', 'p']);
    await pause(gameWarmUp * 1000);
    const [{ all }] = await cpu([game.pid], measured);
    return all;
  } finally {
    game.kill('SIGTERM');
    rmSync(home, { recursive: true, force: true });
  }
}

const names = { chromium: 'Chromium', firefox: 'Firefox ESR', webkit: 'WebKitGTK' };
const rows = [];
const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');
console.log(`${new Date().toISOString()}: ${cpus().length} x ${cpus()[0].model}, load ${load()}` +
            (noPads ? ', the page without pads' : ''));
if (parts) {
  const table = [];
  for (const engine of engines) {
    console.log(`  ${names[engine]}`);
    const costs = [];
    for (const [what, script] of Object.entries(takenAway))
      costs.push((await game(engine, true, script, `, ${what}`)).cost);
    table.push(`| ${names[engine]} | ${costs.map(percent).join(' | ')} |`);
  }
  console.log(`load at the end ${load()}`);
  if (smoke) {
    console.log('browsers benchmark of the parts, smoke run: everything ran (no figures)');
    process.exit(0);
  }
  console.log(`\nCPU of all of a browser's processes, % of one core, ${measured} s after ${warmUp} ` +
              's of warm-up, in a game at level 1 with the sound on');
  console.log(`| engine | ${Object.keys(takenAway).join(' | ')} |`);
  console.log(`|---|${Object.keys(takenAway).map(() => '---|').join('')}`);
  for (const row of table) console.log(row);
  process.exit(0);
}
// Two ways of the page side by side: a game in each, one after the other, twice (once with
// --smoke) in every engine; the table of their CPU, then the end of the benchmark.
async function inTurn(what, sound, ways) {
  const table = [];
  for (const engine of engines) {
    console.log(`  ${names[engine]}`);
    const costs = ways.map(() => []);
    for (let round = 0; round < (smoke ? 1 : 2); ++round)
      for (const [i, way] of ways.entries())
        costs[i].push((await game(engine, sound, way.script, `, ${way.name}`, way.vga)).cost);
    table.push(`| ${names[engine]} | ${costs.map((c) => c.map(percent).join(', ')).join(' | ')} |`);
  }
  console.log(`load at the end ${load()}`);
  if (smoke) {
    console.log(`browsers benchmark of the ${what}, smoke run: everything ran (no figures)`);
    process.exit(0);
  }
  console.log(`\nCPU of all of a browser's processes, % of one core, ${measured} s after ${warmUp} ` +
              `s of warm-up, in a game at level 1 with the sound ${sound ? 'on' : 'off'}, in turn`);
  console.log(`| engine | ${ways.map((way) => way.name).join(' | ')} |`);
  console.log('|---|---|---|');
  for (const row of table) console.log(row);
  process.exit(0);
}
if (sounds) {
  await inTurn('sounds', true, [{ name: 'square wave', script: '' },
                                { name: 'small speaker', script: speakerScript }]);
}
if (look) {
  await inTurn('looks', false, [{ name: 'sharp look', script: '', vga: false },
                                { name: 'VGA look', script: '', vga: true }]);
}
for (const engine of engines) {
  console.log(`  ${names[engine]}`);
  const on = await game(engine, true);
  const ref = await yardstick(engine, on.box, 'reference');
  const least = await yardstick(engine, on.box, 'least');
  const off = await game(engine, false);
  const loadMs = await pageLoad(engine);
  rows.push({ engine, ref, least, on: on.cost, off: off.cost, loadMs });
}
const nativeCost = await native();
console.log(`    the native window, a game at level 1: ${percent(nativeCost)}`);
console.log(`load at the end ${load()}`);
if (smoke) {
  console.log('browsers benchmark, smoke run: everything ran (no figures from a smoke run)');
  process.exit(0);
}

console.log(`\nCPU of all of a browser's processes, % of one core, ${measured} s after ${warmUp} s ` +
            `of warm-up; page load to the title, median of ${loads}`);
console.log('| engine | reference page | least page | game, sound on | / least page | / reference | ' +
            'game, sound off | / reference | native window | page load |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
for (const { engine, ref, least, on, off, loadMs } of rows)
  console.log(`| ${names[engine]} | ${percent(ref)} | ${percent(least)} | ${percent(on)} | ` +
              `${(on / least).toFixed(2)}x | ${(on / ref).toFixed(2)}x | ${percent(off)} | ` +
              `${(off / ref).toFixed(2)}x | ${percent(nativeCost)} | ${loadMs.toFixed(0)} ms |`);
