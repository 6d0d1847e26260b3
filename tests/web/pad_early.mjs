// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A pad plugged in and announced before the page listens for pads: the browser announces a pad
// once, so the page must find it by asking. A ends the title and the D-pad moves the menu's
// cursor.
//   node tests/web/pad_early.mjs BUILD_DIR [SHOTS_DIR]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { openBrowser, play, waitForScreen } from './browser.mjs';
import { fakePad } from './fake_pad.mjs';
import { cursorAt, isMenu, isTitle } from './screens.mjs';

const [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] = process.argv.slice(2);
mkdirSync(shotsDir, { recursive: true });

const A = 0, Down = 13;

const browser = await openBrowser(buildDir);
const { page } = browser;
await browser.context.addInitScript(fakePad, true);
const shot = (name) => page.screenshot({ path: join(shotsDir, `pad-early-${name}.png`) });
async function press(index) {
  await page.evaluate((i) => testPad.set(i, 1), index);
  await page.waitForTimeout(80);
  await page.evaluate((i) => testPad.set(i, 0), index);
  await page.waitForTimeout(80);
}

await play('pad_early', browser, shot, async () => {
  await page.goto(browser.url);
  await waitForScreen(page, 'the title picture', isTitle);
  // The title would end on its own: that the page read the press, its note for a pad says.
  await press(A);
  await page.waitForFunction(() => ZarvokPage.element('overlay').classList.contains('pad'),
                             null, { timeout: 5000 });
  await waitForScreen(page, 'the menu', isMenu);
  await press(Down);
  await waitForScreen(page, 'the cursor on the second item', (s) => s.lit(...cursorAt(85)) > 0);
  await shot('menu');
});
