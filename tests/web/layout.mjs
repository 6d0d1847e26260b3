// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page at the common desktop sizes and at a phone's: the picture 4:3, within the window and
// as large as the window leaves it; every button and the footer beside it or below it, never over
// it, and within the window; and the same with the Best runs panel open after a game (its
// buttons, and the new best said beside the picture), the picture then as large as the panel
// leaves it. A screenshot of each size, to look at. On a phone's screen the page
// shows its touch controls: where the engine's driver has no touch screen (WebKitGTK), the page is
// told it has one as a touch would tell it; and where its window cannot be narrower than a phone
// (WebKitGTK's), the phone is only turned sideways.
//   node tests/web/layout.mjs ENGINE BUILD_DIR [SHOTS_DIR]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { limits, openBrowser, play, testArguments, waitForScreen } from './browser.mjs';
import { isGame, isMenu, isTitle, menuScoreLine } from './screens.mjs';

const { engine, rest: [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] } =
  testArguments();
mkdirSync(shotsDir, { recursive: true });

const desktops = [[1024, 768], [1280, 720], [1366, 768], [1920, 1080]];
const phones = [[844, 390], ...(limits.narrow[engine] ? [[390, 844]] : [])];

// What the page shows at this size: the picture's box, the box it may fill (the stage), and those
// of its buttons, footer and panel (of the panel's buttons and fields, those not scrolled out of
// its view).
const boxes = (browser) => browser.evaluate(() => {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  };
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const panel = document.getElementById('best');
  const inView = (e) => {
    if (!panel.contains(e) || e === panel) return true;
    const r = e.getBoundingClientRect(), view = panel.getBoundingClientRect();
    return r.bottom > view.top && r.top < view.bottom;
  };
  const things = document.querySelectorAll('#recordings > *, #about, button.corner, #controls button, ' +
                                            '#best, #best button, #best input');
  return {
    picture: box(document.getElementById('canvas')),
    stage: box(document.getElementById('stage')),
    things: [...things].filter(shown).filter(inView)
      .map((e) => ({ what: (e.id ? `#${e.id} ` : '') + e.textContent.replace(/\s+/g, ' ').trim().slice(0, 40),
                     ...box(e) })),
    window: { width: innerWidth, height: innerHeight },
  };
});

const apart = (a, b) => a.x >= b.x + b.width - 0.5 || a.x + a.width <= b.x + 0.5 ||
                        a.y >= b.y + b.height - 0.5 || a.y + a.height <= b.y + 0.5;
const inside = (a, w) => a.x >= -0.5 && a.y >= -0.5 && a.x + a.width <= w.width + 0.5 &&
                         a.y + a.height <= w.height + 0.5;

async function checkSize(browser, [width, height], { touch = false, things, panel = false }) {
  const name = `${width}x${height}${panel ? ' with the panel' : ''}`;
  await browser.setSize(width, height, { touch });
  await browser.waitFor(([w, h]) => innerWidth === w && innerHeight === h, [width, height],
                        { what: `a page of ${name}` });
  if (!panel) await waitForScreen(browser, 'the title picture', isTitle);
  const kind = touch ? 'phone' : panel ? 'panel' : 'desktop';
  await browser.screenshot(join(shotsDir, `${engine}-layout-${kind}-${width}x${height}.png`));
  const { picture, stage, things: shown, window } = await boxes(browser);
  assert.ok(Math.abs(picture.width * 3 - picture.height * 4) < 4,
            `${name}: the picture is 4:3 (${picture.width}x${picture.height})`);
  assert.ok(inside(picture, window), `${name}: the picture is within the window`);
  if (!touch) {
    const most = Math.min(width, (height * 4) / 3);
    // Open, the panel takes its room first; the picture fills what it leaves.
    const room = Math.min(stage.width, (stage.height * 4) / 3);
    assert.ok(picture.width >= (panel ? Math.max(0.99 * room, 0.5 * most) : 0.9 * most),
              `${name}: the picture has ${picture.width} of the ${panel ? room : most} pixels it could`);
  }
  assert.ok(shown.length >= things, `${name}: ${shown.length} buttons and footer shown`);
  for (const thing of shown) {
    assert.ok(apart(thing, picture), `${name}: "${thing.what}" lies over the picture`);
    assert.ok(inside(thing, window), `${name}: "${thing.what}" is outside the window`);
  }
}

const desktop = await openBrowser(engine, buildDir);
await play('layout (desktop)', desktop, (n) => desktop.screenshot(join(shotsDir, `${engine}-layout-${n}.png`)),
           async () => {
  await desktop.goto(desktop.url);
  // Save and Play a recording, Best runs, Fullscreen (where the page can go fullscreen), the
  // speaker's switch, the footer.
  const fullscreen = await desktop.evaluate(() => document.fullscreenEnabled);
  for (const size of desktops) await checkSize(desktop, size, { things: fullscreen ? 6 : 5 });

  // A game, which the panel then shows, and the new best said beside the picture.
  await desktop.click('#overlay');
  await desktop.press('Space');
  await waitForScreen(desktop, 'the menu', isMenu);
  await desktop.press('KeyP');
  await waitForScreen(desktop, 'a game', isGame);
  await desktop.keyDown('ControlLeft');
  await desktop.press('End');
  await desktop.keyUp('ControlLeft');
  await waitForScreen(desktop, 'the menu after the game', (s) => isMenu(s) && s.lit(...menuScoreLine) > 0);
  await desktop.waitFor(() => !document.getElementById('best-note').hidden, null, { what: 'the new best' });
  await desktop.evaluate(() => document.exitPointerLock());
  await desktop.waitFor(() => document.pointerLockElement === null, null, { what: 'the mouse given back' });
  await desktop.click('#best-runs');
  await desktop.waitFor(() => document.querySelectorAll('#best .watch').length === 1, null,
                        { what: 'the panel with the game' });
  // Besides: the panel, its switch, Close, the entry's Watch and Save, the note.
  for (const size of desktops) await checkSize(desktop, size, { things: (fullscreen ? 6 : 5) + 6, panel: true });
});

const phone = await openBrowser(engine, buildDir, { width: phones[0][0], height: phones[0][1],
                                                     touch: limits.touch[engine] });
await play('layout (phone)', phone, (n) => phone.screenshot(join(shotsDir, `${engine}-layout-${n}.png`)),
           async () => {
  await phone.goto(phone.url);
  await waitForScreen(phone, 'the title picture', isTitle);
  if (!(await phone.evaluate(() => ZarvokTouch.on))) {
    if (limits.touch[engine]) await phone.tap(phones[0][0] / 2, 2);
    else await phone.evaluate(() => ZarvokTouch.start());
  }
  await phone.waitFor(() => ZarvokTouch.on, null, { what: 'the touch controls' });
  for (const size of phones) await checkSize(phone, size, { touch: true, things: 10 });
});
