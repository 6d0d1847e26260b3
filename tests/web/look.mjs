// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The VGA monitor's look in the page: the "VGA look" button shows the picture with its scan lines
// (in a screenshot's rows, each game row two lines with a darker gap between them), about as
// bright as the sharp picture, made again at a new size of the screen; the look holds after a
// reload (the page's storage), and the button goes back to sharp pixels, which hold after a reload
// too. A screenshot of each look, to look at.
//   node tests/web/look.mjs ENGINE BUILD_DIR [SHOTS_DIR]
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

import { openBrowser, play, readScreen, testArguments, waitForScreen } from './browser.mjs';
import { isTitle } from './screens.mjs';

const { engine, rest: [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] } =
  testArguments();
mkdirSync(shotsDir, { recursive: true });

// A screen of 1080 rows: 2.6 of them a scan line, enough for the lines' gaps to show in full.
const browser = await openBrowser(engine, buildDir, { width: 1920, height: 1080 });
const shotPath = (name) => join(shotsDir, `${engine}-look-${name}.png`);
const shot = (name) => browser.screenshot(shotPath(name));
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// An 8-bit RGB or RGBA PNG without interlace, as the drivers' screenshots are: its width, height
// and a light(x, y) of the mean of its red, green and blue.
function readPng(path) {
  const file = readFileSync(path);
  let width = 0, height = 0, channels = 0;
  const parts = [];
  for (let at = 8; at + 12 <= file.length;) {
    const length = file.readUInt32BE(at), type = file.toString('latin1', at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.equal(data[8], 8, 'an 8-bit screenshot');
      assert.equal(data[12], 0, 'a screenshot without interlace');
      channels = { 2: 3, 6: 4 }[data[9]];
      assert.ok(channels, `a screenshot in RGB or RGBA (colour type ${data[9]})`);
    } else if (type === 'IDAT') {
      parts.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + i] = (raw[y * (stride + 1) + 1 + i] + predicted) & 255;
    }
  }
  const light = (x, y) => {
    const at = y * stride + x * channels;
    return (pixels[at] + pixels[at + 1] + pixels[at + 2]) / 3;
  };
  return { width, height, light };
}

// The picture's box in the page's screenshot.
const pictureBox = () => browser.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { x: Math.ceil(r.x), y: Math.ceil(r.y), width: Math.floor(r.width), height: Math.floor(r.height) };
});

// Of the game's lit pixels whose neighbours left, right, above and below are of its colour, the
// share that show as two lines: down the middle of its block, each half of the rows has a
// brightest one, and between those a row darker than both by a fifth at least.
function twoLineShare(png, box, screen) {
  let seen = 0, lined = 0;
  for (let gy = 1; gy < 199; ++gy) {
    for (let gx = 1; gx < 319; ++gx) {
      const c = screen.at(gx, gy);
      const bright = ((c >> 16) + ((c >> 8) & 255) + (c & 255)) / 3;
      if (bright < 60 || [[-1, 0], [1, 0], [0, -1], [0, 1]].some(([dx, dy]) =>
        screen.at(gx + dx, gy + dy) !== c)) continue;
      const x = box.x + Math.floor((gx + 0.5) * box.width / 320);
      const top = box.y + Math.ceil(gy * box.height / 200);
      const bottom = box.y + Math.floor((gy + 1) * box.height / 200) - 1;
      const rows = [];
      for (let y = top; y <= bottom; ++y) rows.push(png.light(x, y));
      const half = Math.floor(rows.length / 2);
      const upper = rows.indexOf(Math.max(...rows.slice(0, half)));
      const lower = rows.lastIndexOf(Math.max(...rows.slice(rows.length - half)));
      ++seen;
      if (lower - upper >= 2 && Math.min(...rows.slice(upper + 1, lower)) <
          0.8 * Math.min(rows[upper], rows[lower])) ++lined;
    }
  }
  assert.ok(seen > 1000, `enough plain lit pixels to look at (${seen})`);
  return lined / seen;
}

function meanLight(png, box) {
  let sum = 0;
  for (let y = box.y; y < box.y + box.height; ++y)
    for (let x = box.x; x < box.x + box.width; ++x) sum += png.light(x, y);
  return sum / (box.width * box.height);
}

const vgaShown = () => browser.evaluate(() => [document.body.classList.contains('vga'),
  document.getElementById('look').getAttribute('aria-pressed')]);

async function pressLook() {
  const r = await browser.evaluate(() => {
    const b = document.getElementById('look').getBoundingClientRect();
    return [b.x + b.width / 2, b.y + b.height / 2];
  });
  await browser.clickAt(r[0], r[1]);
}

// The title, once its fade-in is over: two readings of the canvas alike.
async function titleAtRest() {
  let screen = await waitForScreen(browser, 'the title picture', isTitle);
  for (;;) {
    await pause(300);
    const again = await readScreen(browser);
    if (again && !again.changed(screen, 0, 0, 320, 200)) return again;
    screen = again;
  }
}

await play('look', browser, shot, async () => {
  await browser.goto(browser.url);
  const screen = await titleAtRest();
  assert.deepEqual(await vgaShown(), [false, 'false'], 'sharp unless chosen');
  await shot('sharp');
  const box = await pictureBox();
  assert.ok(box.height >= 1000, `a picture of ${box.height} rows`);
  const sharp = readPng(shotPath('sharp'));
  assert.ok(twoLineShare(sharp, box, screen) < 0.02, 'no scan lines in the sharp picture');

  await pressLook();
  assert.deepEqual(await vgaShown(), [true, 'true'], 'the button switched the look');
  await pause(300); // the next frame drawn
  await shot('vga');
  const vga = readPng(shotPath('vga'));
  const share = twoLineShare(vga, box, screen);
  assert.ok(share > 0.9, `${(100 * share).toFixed(1)}% of the pixels show as two lines`);
  const ratio = meanLight(vga, box) / meanLight(sharp, box);
  assert.ok(ratio > 0.85 && ratio < 1.15, `as bright as the sharp picture (${ratio.toFixed(3)})`);
  console.log(`web look (${engine}): ${(100 * share).toFixed(1)}% of the plain lit pixels as two ` +
              `lines, ${ratio.toFixed(3)} times as bright as the sharp picture`);

  // A screen of another size: the picture made again at it, one canvas pixel a screen pixel.
  await browser.setSize(1280, 720);
  await browser.waitFor(() => {
    const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
    return box.height < 1000 && canvas.width === Math.round(box.width * devicePixelRatio) &&
           canvas.height === Math.round(box.height * devicePixelRatio);
  }, null, { what: 'the VGA look made again at the new size' });
  await waitForScreen(browser, 'the title at the new size', isTitle);

  await browser.reload();
  await titleAtRest();
  assert.deepEqual(await vgaShown(), [true, 'true'], 'the VGA look kept after a reload');
  await pressLook();
  assert.deepEqual(await vgaShown(), [false, 'false'], 'back to sharp pixels');
  await browser.reload();
  await titleAtRest();
  assert.deepEqual(await vgaShown(), [false, 'false'], 'sharp kept after a reload');
});
