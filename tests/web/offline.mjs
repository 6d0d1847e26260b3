// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The web version as an installable app that plays offline: the manifest is valid (name, icons
// of 192 and 512 pixels that exist, display) and served with its type; after one visit, once the
// service worker is ready and controls the page, a reload with the network off shows the title
// and a game starts; and a new build (a file changed, the worker stamped again as the build
// stamps it) replaces the cached one on the next visit.
//   node tests/web/offline.mjs ENGINE BUILD_DIR [SHOTS_DIR]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { openBrowser, play, testArguments, waitForScreen } from './browser.mjs';
import { isGame, isMenu, isTitle } from './screens.mjs';

const { engine, rest: [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] } =
  testArguments();
mkdirSync(shotsDir, { recursive: true });
const web = join(dirname(fileURLToPath(import.meta.url)), '../../web');

// What the hosting list of docs/browser.md names: a copy of them alone is the whole app.
const files = ['index.html', 'start.js', 'zarvok.css', 'controls.css', 'recording.js', 'board.js',
               'best.js', 'zarvok.js', 'zarvok.wasm', 'speaker.js', 'zarvok-runs.js',
               'zarvok-runs.wasm', 'sw.js', 'manifest.webmanifest', 'icon-180.png', 'icon-192.png',
               'icon-512.png', 'host.json'];
const site = mkdtempSync(join(tmpdir(), 'zarvok-site-'));
for (const file of files) copyFileSync(join(buildDir, file), join(site, file));

const browser = await openBrowser(engine, site);
const shot = (name) => browser.screenshot(join(shotsDir, `${engine}-offline-${name}.png`));
const caches = () => browser.evaluate(async () => {
  const names = await caches.keys();
  const kept = {};
  for (const name of names)
    kept[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
  return kept;
});

await play('offline', browser, shot, async () => {
    await browser.goto(browser.url);
    await waitForScreen(browser, 'the title picture', isTitle);

    // The manifest: served with its type, named, with its icons at their sizes, shown fullscreen.
    const manifest = await browser.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const response = await fetch(link.href);
      const body = await response.json();
      const icons = [];
      for (const icon of body.icons) {
        const image = new Image();
        image.src = new URL(icon.src, link.href);
        await image.decode();
        const drawn = `${image.naturalWidth}x${image.naturalHeight}`;
        icons.push({ sizes: icon.sizes, type: icon.type, drawn });
      }
      return {
        type: response.headers.get('content-type'), name: body.name, display: body.display,
        start: new URL(body.start_url, link.href).href, orientation: body.orientation, icons,
      };
    });
    assert.equal(manifest.type, 'application/manifest+json');
    assert.equal(manifest.name, 'Zarvok');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.equal(manifest.start, browser.url);
    assert.match(manifest.orientation, /^landscape/);
    assert.deepEqual(manifest.icons, [
      { sizes: '192x192', type: 'image/png', drawn: '192x192' },
      { sizes: '512x512', type: 'image/png', drawn: '512x512' },
    ]);

    // The worker is ready and controls the page; its cache holds every file of the page.
    await browser.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await browser.waitFor(() => navigator.serviceWorker.controller !== null, null,
                          { what: 'the service worker in control' });
    let kept = await caches();
    assert.equal(Object.keys(kept).length, 1, `one cache: ${Object.keys(kept)}`);
    const [first] = Object.keys(kept);
    assert.match(first, /^zarvok-[0-9a-f]{16}$/);
    for (const file of files.filter((f) => f !== 'sw.js'))
      assert.ok(kept[first].includes(`/${file}`), `the cache keeps ${file}`);
    // The tests' own script (hook.js) goes into it too, so that it watches the page offline.
    await browser.evaluate((name) => caches.open(name).then((c) => c.add('zarvok-test-hook.js')),
                           first);

    // No network: the server gone. The title comes back and a game starts.
    await browser.stopServer();
    await browser.reload();
    await waitForScreen(browser, 'the title picture, offline', isTitle);
    await browser.press('Space');
    await waitForScreen(browser, 'the menu, offline', isMenu);
    await browser.press('KeyP');
    await waitForScreen(browser, 'a game, offline', isGame);
    await shot('1-game');

    // A new build: a file changed, and the worker stamped again. The next visit finds the new
    // worker, which takes over and leaves the new build on the screen and in the only cache.
    const page1 = join(site, 'index.html');
    writeFileSync(page1, readFileSync(page1, 'utf8').replace('<title>Zarvok</title>',
                                                             '<title>Zarvok, rebuilt</title>'));
    execFileSync('cmake', [`-DSOURCE=${join(web, 'sw.js')}`, `-DDIR=${site}`, '-P',
                           join(web, 'stamp-worker.cmake')]);
    await browser.serve(site);
    await browser.reload();
    await browser.waitFor(() => document.title === 'Zarvok, rebuilt', null,
                          { timeout: 20000, what: 'the new build' });
    await waitForScreen(browser, 'the title picture of the new build', isTitle);
    kept = await caches();
    assert.equal(Object.keys(kept).length, 1, `the old cache is gone: ${Object.keys(kept)}`);
    assert.notEqual(Object.keys(kept)[0], first, 'the new build has a cache of its own');
    await shot('2-rebuilt');
});
rmSync(site, { recursive: true, force: true });
