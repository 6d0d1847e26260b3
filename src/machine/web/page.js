// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The JavaScript side of the web backend: the canvas, the page's keyboard and mouse, and the wait
// that yields to the browser. The page (index.html) holds a #screen box with the #canvas, the
// #text screen and the #overlay, and an #ended note. The sound (sound.js), its switch
// (sound_choice.js), touch (touch.js), pads (pads.js), the app's fullscreen and wake lock
// (app.js), the picture's look (look.js) and the Controls dialog (controls.js) are libraries of
// their own.

mergeInto(LibraryManager.library, {
  $ZarvokPage: {
    events: [],         // input for the machine: [kind, a, b, c], oldest first
    codes: null,        // KeyboardEvent.code -> machine key, a Map
    wake: null,         // ends the current wait early
    ended: false,
    buttons: 0,
    restX: 0,
    restY: 0,           // mouse motion not yet a whole mickey
    gestured: false,    // the player has pressed a key, tapped or clicked
    played: false,      // the game has had input

    push: function(kind, a, b, c) {
      if (ZarvokPage.ended) return;
      ZarvokPage.played = ZarvokPage.played || kind !== 3;
      ZarvokPage.events.push([kind, a || 0, b || 0, c || 0]);
      if (ZarvokPage.wake) ZarvokPage.wake();
    },

    element: function(id) {
      return document.getElementById(id);
    },

    locked: function() {
      return document.pointerLockElement === ZarvokPage.element('canvas');
    },

    // Pointer lock: the mouse as the game's mouse driver sees it. The browser gives it back on
    // Esc; a click in the canvas takes it again.
    lockMouse: function() {
      const canvas = ZarvokPage.element('canvas');
      if (ZarvokPage.ended || !canvas.requestPointerLock) return;
      try {
        const promise = canvas.requestPointerLock();
        if (promise && promise.catch) promise.catch(() => {});
      } catch (e) {
        // A page without pointer lock plays with the keyboard.
      }
    },

    // Runs `act` on a press of the mouse's button, or on the lift of a finger or pen: the moments
    // a browser counts as the player's own, which may start sound and go fullscreen.
    onActivate: function(element, act) {
      element.addEventListener('pointerdown', (e) => {
        e.preventDefault(); // (no mouse events made up from a touch)
        if (e.pointerType === 'mouse' && e.button === 0) act(e);
      });
      element.addEventListener('pointerup', (e) => {
        if (e.pointerType !== 'mouse') act(e);
      });
    },

    overlayText: function(text) {
      ZarvokPage.element('overlay').firstElementChild.textContent = text;
    },

    // The player's key, tap or click: sound may start, and the screen is kept awake. The
    // overlay goes when it has no mouse to take: on a touch screen, and as a pad's note.
    gesture: function() {
      if (ZarvokPage.ended) return;
      ZarvokPage.gestured = true;
      ZarvokSound.start();
      ZarvokApp.keepAwake();
      const overlay = ZarvokPage.element('overlay');
      if (ZarvokTouch.on || overlay.classList.contains('pad')) overlay.hidden = true;
    },

    // A pad's press is not the player's own to the browser: with a pad alone the game plays
    // without sound until a key, a tap or a click, and the overlay says so.
    padPressed: function() {
      const overlay = ZarvokPage.element('overlay');
      if (ZarvokPage.gestured || overlay.hidden || overlay.classList.contains('pad')) return;
      overlay.classList.add('pad');
      ZarvokPage.overlayText('Playing without sound: press a key, tap or click for sound');
    },

    setButtons: function(buttons) {
      if (buttons === ZarvokPage.buttons) return;
      ZarvokPage.buttons = buttons;
      ZarvokPage.push(5, buttons);
    },

    // A key goes by its place (KeyboardEvent.code), with what it types in the player's layout
    // (KeyboardEvent.key, when that is one character): letters go by what they say.
    onKey: function(e) {
      if (e.type === 'keydown' && e.key !== 'Escape') ZarvokPage.gesture();
      const key = ZarvokPage.codes.get(e.code);
      if (!key) return;
      // The browser keeps its fullscreen and developer keys; every other key is the game's.
      if (e.code !== 'F11' && e.code !== 'F12') e.preventDefault();
      if (e.type === 'keyup') {
        ZarvokPage.push(2, key);
        return;
      }
      const typed = typeof e.key === 'string' && [...e.key].length === 1 ? e.key.codePointAt(0) : 0;
      ZarvokPage.push(1, key, typed, e.repeat ? 1 : 0);
    },

    // The driver's button bits: bit 0 left, bit 1 right.
    buttonBit: function(e) {
      return e.button === 0 ? 1 : e.button === 2 ? 2 : 0;
    },

    onMouseDown: function(e) {
      if (ZarvokPage.locked())
        ZarvokPage.setButtons(ZarvokPage.buttons | ZarvokPage.buttonBit(e));
    },

    onMouseUp: function(e) {
      if (ZarvokPage.locked())
        ZarvokPage.setButtons(ZarvokPage.buttons & ~ZarvokPage.buttonBit(e));
    },

    // One mickey per pixel of the 320-wide picture as it is drawn.
    onMouseMove: function(e) {
      const width = ZarvokPage.element('canvas').clientWidth;
      if (!ZarvokPage.locked() || width <= 0) return;
      ZarvokPage.restX += e.movementX * 320 / width;
      ZarvokPage.restY += e.movementY * 320 / width;
      const dx = Math.trunc(ZarvokPage.restX), dy = Math.trunc(ZarvokPage.restY);
      ZarvokPage.restX -= dx;
      ZarvokPage.restY -= dy;
      if (dx || dy) ZarvokPage.push(4, dx, dy);
    },

    onLockChange: function() {
      ZarvokPage.restX = ZarvokPage.restY = 0;
      document.body.classList.toggle('locked', ZarvokPage.locked());
      if (!ZarvokPage.locked()) ZarvokPage.setButtons(0);
    },

    // The page lost the keyboard: nothing is held any more, not even by a finger or a pad.
    onBlur: function() {
      ZarvokTouch.forget();
      ZarvokPads.forget();
      ZarvokPage.push(3);
    },
  },

  zarvok_page_open__deps: ['$ZarvokPage', '$ZarvokTouch', '$ZarvokPads', '$ZarvokApp',
                           '$ZarvokSound', '$ZarvokSoundChoice', '$ZarvokLook', '$ZarvokControls'],
  zarvok_page_open: function() {
    ZarvokPage.codes = new Map();
    const canvas = ZarvokPage.element('canvas');
    ZarvokPage.context = canvas.getContext('2d', {alpha: false});
    ZarvokPage.image = ZarvokPage.context.createImageData(320, 200);

    window.addEventListener('keydown', ZarvokPage.onKey);
    window.addEventListener('keyup', ZarvokPage.onKey);
    window.addEventListener('blur', ZarvokPage.onBlur);
    document.addEventListener('visibilitychange', ZarvokPage.onBlur);
    document.addEventListener('mousedown', ZarvokPage.onMouseDown);
    document.addEventListener('mouseup', ZarvokPage.onMouseUp);
    document.addEventListener('mousemove', ZarvokPage.onMouseMove);
    document.addEventListener('pointerlockchange', ZarvokPage.onLockChange);
    // A click that takes the mouse is the page's, never the game's: the lock is asked for once
    // the button is up again (WebKitGTK may leave out the press after its lock has ended).
    canvas.addEventListener('click', () => {
      if (!ZarvokPage.locked()) ZarvokPage.lockMouse();
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    // Any touch's end is the player's: the sound starts there (an iPhone allows it nowhere
    // else), as on the overlay's tap.
    document.addEventListener('touchend', ZarvokPage.gesture, {passive: true});
    // The overlay's click or tap: sound, and the mouse (a touch screen has none to take).
    const overlay = ZarvokPage.element('overlay');
    ZarvokPage.onActivate(overlay, (e) => {
      overlay.hidden = true;
      ZarvokPage.gesture();
      if (e.pointerType === 'mouse') ZarvokPage.lockMouse();
    });
    ZarvokTouch.open();
    ZarvokPads.open();
    ZarvokApp.open();
    ZarvokSoundChoice.open();
    ZarvokLook.open();
    ZarvokControls.open();
  },

  zarvok_page_key_code__deps: ['$ZarvokPage'],
  zarvok_page_key_code: function(code, key) {
    ZarvokPage.codes.set(UTF8ToString(code), key);
  },

  zarvok_page_show_graphics__deps: ['$ZarvokPage'],
  zarvok_page_show_graphics: function(on) {
    ZarvokPage.element('canvas').hidden = !on;
    ZarvokPage.element('text').hidden = !!on;
    if (!on && ZarvokPage.locked()) document.exitPointerLock();
  },

  zarvok_page_present__deps: ['$ZarvokPage'],
  zarvok_page_present: function(rgba) {
    const canvas = ZarvokPage.element('canvas');
    if (canvas.width !== 320 || canvas.height !== 200) { // back from the VGA look (look.js)
      canvas.width = 320;
      canvas.height = 200;
    }
    ZarvokPage.image.data.set(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
    ZarvokPage.context.putImageData(ZarvokPage.image, 0, 0);
  },

  zarvok_page_next_event__deps: ['$ZarvokPage', '$ZarvokPads'],
  zarvok_page_next_event: function(out) {
    if (!ZarvokPage.events.length && ZarvokPads.due()) ZarvokPads.poll();
    const event = ZarvokPage.events.shift();
    if (!event) return 0;
    HEAP32[out >> 2] = event[1];
    HEAP32[(out >> 2) + 1] = event[2];
    HEAP32[(out >> 2) + 2] = event[3];
    return event[0];
  },

  // Timers keep running in a hidden tab (throttled), so a wait always ends. A pad sends no
  // events, so while one is plugged in the wait reads it every few ms, and while none is known it
  // looks for one once a second (pads.js). Returns 1 when input ended the wait.
  zarvok_page_wait__deps: ['$ZarvokPage', '$ZarvokPads'],
  zarvok_page_wait: function(ms) {
    return Asyncify.handleSleep((wakeUp) => {
      if (ZarvokPads.due()) ZarvokPads.poll();
      if (ZarvokPage.events.length) {
        wakeUp(1);
        return;
      }
      const end = performance.now() + ms;
      let timer = 0;
      ZarvokPage.wake = () => {
        clearTimeout(timer);
        ZarvokPage.wake = null;
        wakeUp(ZarvokPage.events.length ? 1 : 0);
      };
      const next = (left) =>
        Math.ceil(ZarvokPads.known ? Math.min(left, ZarvokPads.every()) : left);
      const tick = () => {
        if (ZarvokPads.known) ZarvokPads.poll(); // input from it ends the wait
        if (!ZarvokPage.wake) return;
        const left = end - performance.now();
        if (left <= 0) ZarvokPage.wake();
        else timer = setTimeout(tick, next(left));
      };
      timer = setTimeout(tick, next(ms));
    });
  },

  zarvok_page_play__deps: ['$ZarvokSound'],
  zarvok_page_play: function(samples, frames) {
    ZarvokSound.play(HEAPF32.slice(samples >> 2, (samples >> 2) + frames));
  },

  // A game of the run is over: the page keeps the run (best.js, where the page has it).
  zarvok_page_game_over: function(run, size, game, at) {
    if (window.ZarvokBest) window.ZarvokBest.gameOver(HEAPU8.slice(run, run + size), game, at);
  },

  zarvok_page_ended__deps: ['$ZarvokPage', '$ZarvokApp', '$ZarvokSound', '$ZarvokControls'],
  zarvok_page_ended: function(status) {
    ZarvokPage.ended = true;
    ZarvokPage.events.length = 0;
    ZarvokApp.end();
    ZarvokControls.end();
    if (ZarvokPage.locked()) document.exitPointerLock();
    ZarvokSound.end();
    ZarvokPage.element('overlay').hidden = true;
    const note = ZarvokPage.element('ended');
    note.textContent = status ? 'Zarvok has ended (status ' + status + ').' : 'Zarvok has ended.';
    note.hidden = false;
  },

  zarvok_page_halt: function() {
    return Asyncify.handleSleep(() => {});
  },
});
