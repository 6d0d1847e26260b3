// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's switch of the speaker's sound: off at first (the square wave), kept in the page's
// storage when switched and after a reload, and what the page plays then is the small speaker's:
// the level's buzz peaks well above the square wave's 0.18, as its harmonics ring at each edge.
// Switched off again, the next sound is the square wave's once more.
//   node tests/web/sound_choice.mjs ENGINE BUILD_DIR [SHOTS_DIR]
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { openBrowser, play, testArguments, waitForScreen } from './browser.mjs';
import { isGame, isMenu, isTitle } from './screens.mjs';

const { engine, rest: [buildDir = 'build-web', shotsDir = join(buildDir, 'e2e-shots')] } =
  testArguments();
mkdirSync(shotsDir, { recursive: true });

const browser = await openBrowser(engine, buildDir);
const shot = (name) => browser.screenshot(join(shotsDir, `${engine}-sound-choice-${name}.png`));
const pressed = () => browser.evaluate(
  () => document.querySelector('button.sound-choice').getAttribute('aria-pressed'));
const kept = () => browser.evaluate(() => localStorage.getItem('zarvok-sound'));

// The loudest sample the page's worklet has played since the last look (an analyser on it,
// zarvokPeakReset() to look again). An analyser gives its last 2048 samples, and a context at rest
// plays none: until the context has played that many after a reset, they may be older.
async function watchSound() {
  await browser.evaluate(() => {
    const node = ZarvokSound.node, context = node.context;
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    node.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let from = 0;
    window.zarvokPeakReset = () => {
      window.zarvokPeak = 0;
      from = context.currentTime + analyser.fftSize / context.sampleRate;
    };
    window.zarvokPeakReset();
    setInterval(() => {
      if (context.currentTime < from) return;
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) window.zarvokPeak = Math.max(window.zarvokPeak, Math.abs(v));
    }, 10);
  });
}

await play('sound_choice', browser, shot, async () => {
  await browser.goto(browser.url);
  await waitForScreen(browser, 'the title picture', isTitle);
  assert.ok(await browser.visible('button.sound-choice'), 'the switch is beside the picture');
  assert.equal(await pressed(), 'false', 'the square wave at first');
  assert.equal(await kept(), null, 'nothing kept before the player chose');

  await browser.click('button.sound-choice');
  await browser.waitFor(() => ZarvokSoundChoice.speaker, null, { what: 'the switch on' });
  assert.equal(await pressed(), 'true');
  assert.equal(await kept(), 'speaker', 'the choice kept in the page\'s storage');

  await browser.reload();
  await waitForScreen(browser, 'the title picture again', isTitle);
  assert.equal(await pressed(), 'true', 'the choice holds after a reload');
  await shot('1-switched');

  await browser.click('#overlay');
  await browser.waitFor(() => ZarvokSound.node && ZarvokSound.ran, null,
                        { what: 'the sound running' });
  await watchSound();
  await browser.press('Space');
  await waitForScreen(browser, 'the menu', isMenu);
  await browser.press('KeyP');
  await waitForScreen(browser, 'a game', isGame);
  await browser.waitFor(() => window.zarvokPeak > 0.3, null,
                        { what: 'the buzz as the small speaker plays it (peaks above 0.3)' });

  // The mouse given back, the switches show again: off, and the next sound is the square's.
  await browser.evaluate(() => document.exitPointerLock());
  await browser.waitFor(() => document.pointerLockElement === null, null,
                        { what: 'the mouse given back' });
  await browser.click('button.sound-choice');
  await browser.waitFor(() => !ZarvokSoundChoice.speaker, null, { what: 'the switch off' });
  assert.equal(await kept(), 'square');
  // What the worklet still holds of the sound before is played out first: the few samples it
  // keeps when they are too few to start play with the next sound, so that one is let by, and
  // the one after it, after a quiet moment, is heard.
  await browser.evaluate(() => window.zarvokPeakReset());
  await browser.waitFor(() => window.zarvokPeak > 0.05, null,
                        { what: 'a sound after the switch', timeout: 30000 });
  await browser.waitFor(() => new Promise((done) => {
    window.zarvokPeakReset();
    setTimeout(() => done(window.zarvokPeak < 0.01), 300);
  }), null, { what: 'a quiet moment', timeout: 30000 });
  await browser.evaluate(() => window.zarvokPeakReset());
  await browser.waitFor(() => window.zarvokPeak > 0.05, null,
                        { what: 'a landing\'s warble', timeout: 30000 });
  await new Promise((done) => setTimeout(done, 300));
  const peak = await browser.evaluate(() => window.zarvokPeak);
  assert.ok(peak < 0.2, `the square wave's warble peaks at ${peak}, no more than its 0.18`);
});
