// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The three browser engines as the tests drive them, each through a driver that uses Debian's
// browser as it is installed: Chromium through puppeteer-core (the DevTools protocol), Firefox ESR
// through puppeteer-core (WebDriver BiDi), WebKitGTK through WebKitWebDriver and its MiniBrowser
// (selenium-webdriver, classic W3C WebDriver). Each is a Driver with the same few operations:
// what the page is, the player's keys, mouse and fingers, the window's size, screenshots, files
// chosen and downloaded. Firefox and WebKitGTK open windows, so they need an X display (and, for
// their sound, a sound server): tests/web/session.sh gives them one.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import puppeteer from 'puppeteer-core';
import { Builder, By, Origin } from 'selenium-webdriver';

export const engines = ['chromium', 'firefox', 'webkit'];

// What the engines cannot be made to do here, which the tests then leave out.
export const limits = {
  // WebKitGTK's driver has no touch screen to emulate.
  touch: { chromium: true, firefox: true, webkit: false },
  // MiniBrowser's window is at least 447 pixels wide, so no phone is upright in it.
  narrow: { chromium: true, firefox: true, webkit: false },
  // A WebKit window under automation takes no input but the driver's, and the driver's mouse
  // sends no motion while the page holds the mouse (pointer lock).
  lockedMotion: { chromium: true, firefox: true, webkit: false },
};

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// KeyboardEvent.code -> the key a WebDriver sends for it (the browser derives the code from it).
const webDriverKeys = {
  Space: ' ', Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  ShiftLeft: '\uE008', ControlLeft: '\uE009', AltLeft: '\uE00A', ShiftRight: '\uE050',
  ControlRight: '\uE051', End: '\uE010', Home: '\uE011', PageUp: '\uE00E', PageDown: '\uE00F',
};
function webDriverKey(code) {
  if (webDriverKeys[code]) return webDriverKeys[code];
  const letter = code.match(/^(?:Key([A-Z])|Digit(\d))$/);
  if (!letter) throw new Error(`no WebDriver key for ${code}`);
  return (letter[1] || letter[2]).toLowerCase();
}

// Files the browser has finished writing into `dir` that are not in `before`.
function newFiles(dir, before) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir).filter((name) => !before.has(name) && !/\.(part|crdownload|download)$/.test(name) &&
                                           statSync(join(dir, name)).isFile());
}

// What every engine's driver shares; the engines fill in the rest.
class Driver {
  constructor(engine) {
    this.engine = engine;
    this.logged = []; // problems the driver saw in the browser's log
    this.temporary = [];
  }

  temporaryDir(what) {
    const dir = mkdtempSync(join(tmpdir(), `zarvok-${this.engine}-${what}-`));
    this.temporary.push(dir);
    return dir;
  }

  // Polls `test(arg)` in the page until it gives something true; gives that. Fails after
  // `timeout` ms, saying `what`.
  async waitFor(test, arg, { timeout = 15000, what = String(test) } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(test, arg).catch(() => undefined);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await pause(30);
    }
  }

  // The element that `selector` finds, or the button whose text reads `name` (its accessible
  // name: the words of the button and of its <small>).
  async box(target) {
    return this.evaluate((t) => {
      const named = (b) => b.textContent.replace(/\s+/g, ' ').trim() === t.name;
      const element = t.name ? [...document.querySelectorAll('button')].find(named)
                             : document.querySelector(t.selector);
      if (!element || !element.getClientRects().length) return null;
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    }, typeof target === 'string' ? { selector: target } : target);
  }

  async centre(target) {
    const box = await this.box(target);
    if (!box) throw new Error(`${JSON.stringify(target)} is not shown`);
    return [box.x + box.width / 2, box.y + box.height / 2];
  }

  // A click of the left button in the middle of the element.
  async click(target) {
    await this.clickAt(...(await this.centre(target)));
  }

  async visible(selector) {
    return this.evaluate((s) => {
      const e = document.querySelector(s);
      return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    }, selector);
  }

  async text(selector) {
    return this.evaluate((s) => document.querySelector(s).textContent, selector);
  }

  async press(code) {
    await this.keyDown(code);
    await this.keyUp(code);
  }

  // A finger on the screen for `ms`.
  async tap(x, y, ms = 50) {
    const finger = await this.touchStart(x, y);
    await pause(ms);
    await finger.end();
  }

  // The file that the next download will write, once it is whole.
  async download(start) {
    const before = new Set(existsSync(this.downloads) ? readdirSync(this.downloads) : []);
    await start();
    const end = Date.now() + 20000;
    for (;;) {
      const [name] = newFiles(this.downloads, before);
      if (name) {
        const path = join(this.downloads, name);
        const size = statSync(path).size;
        await pause(200);
        if (size > 0 && statSync(path).size === size) return { path, name };
      }
      if (Date.now() > end) throw new Error(`no download in ${this.downloads}`);
      await pause(50);
    }
  }

  // The problems the page noted (hook.js) and those in the browser's log.
  async problems() {
    const noted = await this.evaluate(() => sessionStorage.getItem('zarvok-test-problems'))
      .catch(() => null);
    return [...this.logged, ...JSON.parse(noted || '[]')];
  }

  async close() {
    await this.quit().catch((error) => console.error(`closing ${this.engine}:`, error.message));
    for (const dir of this.temporary) rmSync(dir, { recursive: true, force: true });
  }
}

// Chromium and Firefox, through puppeteer-core.
class PuppeteerDriver extends Driver {
  async launch({ width, height, touch, headless, emulate }) {
    this.downloads = this.temporaryDir('downloads');
    const profile = this.temporaryDir('profile');
    if (this.engine === 'chromium') {
      this.browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium', headless, userDataDir: profile, defaultViewport: null,
        args: ['--no-sandbox', '--no-first-run', '--disable-quic', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', `--window-size=${width},${height}`,
               ...(headless ? ['--disable-gpu'] : [])],
      });
      const cdp = await this.browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior',
                     { behavior: 'allow', downloadPath: this.downloads, eventsEnabled: true });
    } else {
      this.browser = await puppeteer.launch({
        browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless, userDataDir: profile,
        defaultViewport: null, args: [`--width=${width}`, `--height=${height}`],
        extraPrefsFirefox: {
          // Saving a recording writes it where the test looks, without asking.
          'browser.download.folderList': 2,
          'browser.download.dir': this.downloads,
          'browser.download.useDownloadDir': true,
          'browser.download.always_ask_before_handling_new_types': false,
          'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
          'browser.download.alwaysOpenPanel': false,
          'full-screen-api.warning.timeout': 0,
          // Asked to keep the page's storage (its runs), Firefox asks the player; here the answer
          // is yes, as a player's would be.
          'dom.storageManager.prompt.testing': true,
          'dom.storageManager.prompt.testing.allow': true,
        },
      });
    }
    this.page = (await this.browser.pages())[0] || (await this.browser.newPage());
    this.page.on('pageerror', (error) => this.logged.push(`page error: ${error.message}`));
    this.page.on('console', (message) => {
      if (message.type() === 'error') this.logged.push(`console error: ${message.text()}`);
    });
    if (this.engine === 'chromium') {
      // Chromium's own messages (a file refused, a policy violated) come through its log.
      this.cdp = await this.page.createCDPSession();
      this.cdp.on('Log.entryAdded', ({ entry }) => {
        if (entry.level === 'error') this.logged.push(`browser: ${entry.text} (${entry.url || ''})`);
      });
      await this.cdp.send('Log.enable');
    }
    if (this.engine === 'firefox' && !headless) await this.focusContent();
    if (emulate) await this.setSize(width, height, { touch });
  }

  // Firefox gives its page the keyboard (and so pointer lock) only after a click of the X
  // server's own on it: the driver's clicks are the page's alone. One click on the blank page
  // before the test's.
  async focusContent() {
    const windows = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--class',
                                             'firefox'], { encoding: 'utf8' }).trim().split('\n');
    const window = windows[windows.length - 1];
    for (let i = 0; i < 50; ++i) {
      execFileSync('xdotool', ['mousemove', '--window', window, '200', '300', 'click', '1']);
      if (await this.page.evaluate(() => document.hasFocus())) return;
      await pause(100);
    }
    throw new Error('Firefox never gave its page the keyboard');
  }

  async setSize(width, height, { touch = false } = {}) {
    await this.page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch,
                                  isMobile: touch && this.engine === 'chromium' });
  }

  async goto(url) {
    await this.page.goto(url);
  }

  async reload() {
    await this.page.reload();
  }

  async evaluate(f, arg) {
    return this.page.evaluate(f, arg);
  }

  async clickAt(x, y) {
    this.mouseAt = [x, y];
    await this.page.mouse.click(x, y);
  }

  // Motion of the mouse from where it is, as pointer lock reports it (movementX, movementY).
  async moveBy(dx, dy) {
    const at = this.mouseAt || [0, 0];
    this.mouseAt = [at[0] + dx, at[1] + dy];
    await this.page.mouse.move(...this.mouseAt);
  }

  async mouseTo(x, y) {
    this.mouseAt = [x, y];
    await this.page.mouse.move(x, y);
  }

  async keyDown(code) {
    await this.page.keyboard.down(code === 'Space' ? ' ' : code);
  }

  async keyUp(code) {
    await this.page.keyboard.up(code === 'Space' ? ' ' : code);
  }

  // A finger put down at (x, y), to move and lift. Firefox has a touch screen of its own for
  // each finger; Chromium's protocol is told of every finger down in each event.
  async touchStart(x, y) {
    if (this.engine === 'firefox') {
      const handle = await this.page.touchscreen.touchStart(x, y);
      return { move: (tx, ty) => handle.move(tx, ty), end: () => handle.end() };
    }
    this.fingers = this.fingers || new Map();
    this.nextFinger = (this.nextFinger || 0) + 1;
    const id = this.nextFinger;
    const send = (type, points = [...this.fingers.values()]) =>
      this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    this.fingers.set(id, { x: Math.round(x), y: Math.round(y), id });
    await send('touchStart');
    return {
      move: async (tx, ty) => {
        this.fingers.set(id, { x: Math.round(tx), y: Math.round(ty), id });
        await send('touchMove');
      },
      end: async () => {
        const finger = this.fingers.get(id);
        this.fingers.delete(id);
        await send('touchEnd', [finger]);
      },
    };
  }

  async screenshot(path, selector) {
    if (selector) await (await this.page.$(selector)).screenshot({ path });
    else await this.page.screenshot({ path });
  }

  async chooseFile(selector, path) {
    await (await this.page.$(selector)).uploadFile(path);
  }

  // The browser's processes: the process it started and all below it.
  get pid() {
    return this.browser.process().pid;
  }

  async quit() {
    await this.browser.close();
  }
}

// A free TCP port on 127.0.0.1 for the driver to listen on.
function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// MiniBrowser, WebKitGTK's own browser, where Debian puts it for this machine's architecture.
function miniBrowser() {
  for (const dir of readdirSync('/usr/lib')) {
    const path = join('/usr/lib', dir, 'webkit2gtk-4.1', 'MiniBrowser');
    if (existsSync(path)) return path;
  }
  throw new Error('no MiniBrowser (the Debian package libwebkit2gtk-4.1-0)');
}

// WebKitGTK, through WebKitWebDriver and selenium-webdriver.
class WebKitDriver extends Driver {
  async launch({ width, height }) {
    // MiniBrowser saves downloads into the home directory: one of the test's own.
    this.downloads = this.temporaryDir('home');
    this.log = join(this.temporaryDir('log'), 'webdriver.log');
    const port = await freePort();
    const output = openSync(this.log, 'a');
    this.service = spawn('WebKitWebDriver', [`--port=${port}`],
                         { env: { ...process.env, HOME: this.downloads }, stdio: ['ignore', output, output] });
    const server = `http://127.0.0.1:${port}`;
    for (let i = 0; ; ++i) {
      const ready = await fetch(`${server}/status`).then((r) => r.ok, () => false);
      if (ready) break;
      if (i > 200) throw new Error('WebKitWebDriver did not start');
      await pause(50);
    }
    this.driver = await new Builder().usingServer(server).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
    }).build();
    if (width) await this.setSize(width, height);
  }

  // The window's size is set so that the page has `width` x `height`. The window manager may
  // apply a size late: the page's is read once it has stayed the same for a moment.
  async setSize(width, height) {
    const window = this.driver.manage().window();
    let rect = { width, height };
    for (let i = 0; i < 5; ++i) {
      await window.setRect(rect);
      const [w, h] = await this.settledSize();
      if (w === width && h === height) return;
      const now = await window.getRect();
      rect = { width: now.width + width - w, height: now.height + height - h };
    }
    throw new Error(`MiniBrowser's page is not ${width}x${height}`);
  }

  async settledSize() {
    let last = [];
    for (let i = 0; i < 50; ++i) {
      await pause(150);
      const size = await this.evaluate(() => [innerWidth, innerHeight]);
      if (size[0] === last[0] && size[1] === last[1]) return size;
      last = size;
    }
    return last;
  }

  async goto(url) {
    await this.driver.get(url);
  }

  async reload() {
    await this.driver.navigate().refresh();
  }

  async evaluate(f, arg) {
    return this.driver.executeScript(`return (${f}).apply(null, arguments)`, arg);
  }

  actions() {
    return this.driver.actions({ async: true });
  }

  async clickAt(x, y) {
    await this.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
      .press().release().perform();
  }

  async moveBy(dx, dy) {
    await this.actions().move({ x: Math.round(dx), y: Math.round(dy), origin: Origin.POINTER })
      .perform();
  }

  async mouseTo(x, y) {
    await this.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
      .perform();
  }

  async keyDown(code) {
    await this.actions().keyDown(webDriverKey(code)).perform();
  }

  async keyUp(code) {
    await this.actions().keyUp(webDriverKey(code)).perform();
  }

  async touchStart() {
    throw new Error('WebKitWebDriver has no touch screen');
  }

  async screenshot(path, selector) {
    const { writeFileSync } = await import('node:fs');
    const base64 = selector ? await this.driver.findElement(By.css(selector)).takeScreenshot()
                            : await this.driver.takeScreenshot();
    writeFileSync(path, Buffer.from(base64, 'base64'));
  }

  // A hidden file input takes no keys from WebDriver: it is shown for the moment it takes them.
  async chooseFile(selector, path) {
    await this.evaluate((s) => { document.querySelector(s).hidden = false; }, selector);
    await this.driver.findElement(By.css(selector)).sendKeys(path);
  }

  get pid() {
    return this.service.pid;
  }

  async quit() {
    try {
      await this.driver?.quit();
    } finally {
      this.service?.kill();
    }
  }

  // The driver's own log, for a failure's report.
  tail() {
    return existsSync(this.log) ? readFileSync(this.log, 'utf8').split('\n').slice(-20).join('\n') : '';
  }
}

// Starts `engine` with a page of `width` x `height` (touch: a phone's touch screen where the
// engine can have one) and gives its driver. Chromium runs headless unless asked otherwise; the
// others open their windows on the X display. With `emulate` off, Chromium's and Firefox's
// windows are that size, and their pages as large as the window leaves them, as a player's are.
export async function launch(engine, { width = 1280, height = 720, touch = false,
                                       headless = engine === 'chromium', emulate = true } = {}) {
  if (!engines.includes(engine)) throw new Error(`no engine ${engine} (${engines.join(', ')})`);
  const driver = engine === 'webkit' ? new WebKitDriver(engine) : new PuppeteerDriver(engine);
  try {
    await driver.launch({ width, height, touch, headless, emulate });
  } catch (error) {
    await driver.close();
    throw error;
  }
  return driver;
}
