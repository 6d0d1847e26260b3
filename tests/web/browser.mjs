// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// What the browser tests share: the page served from a build directory with the tests' watch on
// it (hook.js) and, when a test asks, a game pad (fake_pad.mjs); a browser engine opened on it
// (engines.mjs); and the game's screen read back from the canvas.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';
import { launch } from './engines.mjs';
import { fakePad } from './fake_pad.mjs';

export { engines, limits } from './engines.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// The engine a test script runs in: its first argument (chromium, firefox or webkit).
export function testArguments() {
  const [engine, ...rest] = process.argv.slice(2);
  return { engine, rest };
}

// Serves `dir` with the tests' scripts and opens `engine` on it. `pad`: a pad plugged in when the
// test says ('late') or before the page's scripts run ('early'); `scripts`: a test's own scripts
// put before the page's ({'zarvok-test-NAME.js': text}); the rest goes to the engine (width,
// height, touch). The driver it gives also has the page's `url`, its `server`, and serve(dir) to
// serve again on the same port; close() ends them all.
export async function openBrowser(engine, dir, { pad, scripts = {}, ...options } = {}) {
  const extra = { '/zarvok-test-hook.js': readFileSync(join(here, 'hook.js')) };
  const inject = ['zarvok-test-hook.js'];
  if (pad) {
    extra['/zarvok-test-pad.js'] = `(${fakePad})(${pad === 'early'});\n`;
    inject.push('zarvok-test-pad.js');
  }
  for (const [name, text] of Object.entries(scripts)) {
    extra[`/${name}`] = text;
    inject.push(name);
  }
  const server = await serve(dir, 0, { extra, inject });
  const port = server.address().port;
  let browser;
  try {
    browser = await launch(engine, options);
  } catch (error) {
    server.close();
    throw error;
  }
  browser.server = server;
  browser.url = `http://127.0.0.1:${port}/`;
  browser.serve = async (site) => {
    browser.server = await serve(site, port, { extra, inject });
  };
  browser.stopServer = async () => {
    if (!browser.server.listening) return;
    browser.server.closeAllConnections();
    await new Promise((done) => browser.server.close(done));
  };
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await browser.stopServer();
  };
  return browser;
}

// Runs `test` (an async function) on the opened browser and says how it went: passed, or the
// failure with the page's problems and a screenshot (`shot('failure')`). A problem in the page
// (an error, a rejected promise, a Content-Security-Policy violation) fails a test that passed
// otherwise. The browser is closed either way.
export async function play(name, browser, shot, test) {
  const title = `web ${name} (${browser.engine})`;
  try {
    await test();
    assert.deepEqual(await browser.problems(), [], 'no problems in the page');
    console.log(`${title}: passed`);
  } catch (error) {
    await shot('failure').catch(() => {});
    console.error(`${title}: failed`);
    console.error(error);
    console.error((await browser.problems().catch(() => browser.logged)).join('\n'));
    if (browser.tail) console.error(browser.tail());
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
}

// The game's screen as the canvas holds it: 320x200 colours as 0xRRGGBB.
export class Screen {
  constructor(rgba) {
    this.pixels = new Uint32Array(320 * 200);
    for (let i = 0; i < this.pixels.length; ++i)
      this.pixels[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  }
  at(x, y) {
    return this.pixels[y * 320 + x];
  }
  // How many pixels of the rectangle [x0, x1) x [y0, y1) are not black.
  lit(x0, y0, x1, y1) {
    let n = 0;
    for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (this.at(x, y)) ++n;
    return n;
  }
  // How many pixels of the rectangle are `colour`.
  count(colour, x0, y0, x1, y1) {
    let n = 0;
    for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (this.at(x, y) === colour) ++n;
    return n;
  }
  // How many pixels of the rectangle differ from `other`.
  changed(other, x0, y0, x1, y1) {
    let n = 0;
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x) if (this.at(x, y) !== other.at(x, y)) ++n;
    return n;
  }
}

// CRC-32 of the picture as RGB bytes, row by row: the frame checksum of the native program.
export function pictureChecksum(screen) {
  let crc = 0xffffffff;
  for (const pixel of screen.pixels)
    for (const byte of [pixel >> 16, (pixel >> 8) & 0xff, pixel & 0xff]) {
      crc ^= byte;
      for (let k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
    }
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

// The picture on the canvas. WebKitWebDriver once failed to read back the long text it was sent
// ("Could not parse script result", in a game of the browsers' benchmark): the picture is read
// again then, as reading it changes nothing.
export async function readScreen(browser) {
  for (let tries = 1; ; ++tries) {
    try {
      return await readScreenOnce(browser);
    } catch (error) {
      if (tries >= 3 || !/Could not parse script result/.test(error.message)) throw error;
    }
  }
}

async function readScreenOnce(browser) {
  const base64 = await browser.evaluate(() => {
    const canvas = document.getElementById('canvas');
    if (canvas.hidden) return null;
    // The canvas holds the picture at whole pixels: one pixel of each block is enough.
    const small = document.createElement('canvas');
    small.width = 320;
    small.height = 200;
    const context = small.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(canvas, 0, 0, 320, 200);
    const rgba = context.getImageData(0, 0, 320, 200).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 0x8000)
      text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return base64 && new Screen(Buffer.from(base64, 'base64'));
}

// Polls the screen until `test` holds; returns that screen. Fails after `ms`.
export async function waitForScreen(browser, what, test, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const screen = await readScreen(browser);
    if (screen && test(screen)) return screen;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 30));
  }
}
