// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// What the browser tests share: the page served from a build directory, Debian's chromium
// headless with a fresh profile, and the game's screen read back from the canvas.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';

export const chromiumArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// Serves `dir` and opens a fresh chromium on it; `options` add to or replace the context's
// (a phone's screen: viewport, hasTouch, isMobile). close() ends both.
export async function openBrowser(dir, options = {}) {
  const server = await serve(dir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'zarvok-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: chromiumArgs,
    viewport: { width: 1280, height: 720 },
    ...options,
  });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  return {
    url, page, context, profile, problems, server,
    async close() {
      await context.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Runs `test` (an async function) on the opened browser and says how it went: passed, or the
// failure with the page's errors and a screenshot (`shot('failure')`). An error in the page fails
// a test that passed otherwise. The browser is closed either way.
export async function play(name, browser, shot, test) {
  try {
    await test();
    assert.deepEqual(browser.problems, [], 'no errors in the page');
    console.log(`web ${name}: passed`);
  } catch (error) {
    await shot('failure').catch(() => {});
    console.error(error);
    console.error(browser.problems.join('\n'));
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
  // How many pixels of the rectangle differ from `other`.
  changed(other, x0, y0, x1, y1) {
    let n = 0;
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x) if (this.at(x, y) !== other.at(x, y)) ++n;
    return n;
  }
}

export async function readScreen(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    if (canvas.hidden) return null;
    // The canvas holds the picture enlarged by whole pixels: one pixel of each block is enough.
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
export async function waitForScreen(page, what, test, ms = 15000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const screen = await readScreen(page);
    if (screen && test(screen)) return screen;
    await page.waitForTimeout(20);
  }
  throw new Error(`timed out waiting for ${what}`);
}
